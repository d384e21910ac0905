# Library sources that a batched (unity) build compiles on their own, as
# paths from the source root. Each defines a file-local name that a file of
# its batch defines too, or opens a namespace with a using-directive.
set(MQ_UNITY_SOLO
  Common/Framework/MQProgressInterface.cpp
  Common/ScriptDocuments/MQEmbeddedOmittedScene.cpp
  Common/ScriptDocuments/MQSPCommandHndlr.cpp
  Common/ScriptModel/MQSPScrapNoteScrapItem.cpp
  Common/XMLFormat/MQXercesXML.cpp
  Desktop/Editor/MCTelaTextViewController.cpp
  TelaText/Engine/TeCaretMove.cpp
  TelaText/Engine/TeDocRecord.cpp
  TelaText/Engine/TeInsert.cpp
  TelaText/Engine/TeLayoutProcs.cpp
  TelaText/Engine/TeLineBuild.cpp
  TelaText/Engine/TeLineFit.cpp
  TelaText/Engine/TeMacMeasuring.cpp
  TelaText/Engine/TeRecordItems.cpp
  archive/MQArchiveWriter.cpp
  archive/MQStagingWriter.cpp
  archive/MQZip.cpp
)
