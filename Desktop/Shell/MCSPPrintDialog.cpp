#include "Desktop/Shell/MCSPPrintDialog.h"

#include "Desktop/Framework/MCPrintContext.h"
#include "Desktop/Framework/MCPrintInfo.h"
#include "Desktop/Framework/MCPrintSpec.h"
#include "Desktop/Foundation/MCStringConversions.h"

#include "Common/ScriptDocuments/MQSPDocument.h"
#include "Common/ScriptDocuments/MQSPText.h"
#include "Common/ScriptDocuments/MQScript.h"
#include "Common/ScriptModel/MQRevisionMgr.h"

#include "Common/Framework/MQPrintSpec.h"

#include "Common/Foundation/MQStringUtils.h"

#include <QFormLayout>
#include <QLabel>
#include <QListWidget>
#include <QPrintDialog>
#include <QPrinter>
#include <QWidget>

MCScreenplayPrintAccessory::MCScreenplayPrintAccessory(QStringList characters, QStringList revisions,
                                                       QString selectedRevision)
    : mCharacters(std::move(characters)), mRevisions(std::move(revisions)),
      mSelectedRevision(std::move(selectedRevision))
{
}

QWidget* MCScreenplayPrintAccessory::NewView() const
{
    auto* view = new QWidget;
    view->setObjectName("Script");
    view->setWindowTitle("Script");
    auto* layout = new QFormLayout(view);
    auto* characters = new QListWidget(view);
    characters->setObjectName("characters");
    characters->addItems(mCharacters);
    layout->addRow("Characters:", characters);
    auto* revisions = new QListWidget(view);
    revisions->setObjectName("revisions");
    revisions->addItems(mRevisions);
    const QList<QListWidgetItem*> current = revisions->findItems(mSelectedRevision, Qt::MatchExactly);
    if (!current.isEmpty())
        revisions->setCurrentItem(current.front());
    layout->addRow("Revisions:", revisions);
    return view;
}

void MCScreenplayPrintAccessory::Save(MQScript& /*script*/, MQPrintSpec& /*spec*/) { ++mSaves; }

MCSPPrintDialog::MCSPPrintDialog(MQSPDocument& document) : mDocument(document) {}

MCSPPrintDialog::~MCSPPrintDialog() = default;

std::string MCSPPrintDialog::JobNameOf(const std::string& documentName)
{
    return MCPrintContext::JobName(documentName);
}

void MCSPPrintDialog::BeforeRun(MQPrintSpec& spec)
{
    auto* desktop = dynamic_cast<MCPrintSpec*>(spec.GetImp());
    if (QPrinter* printer = desktop != nullptr ? desktop->GetRecord().GetPrinter() : nullptr)
        printer->setDocName(
            StringWithStdString(JobNameOf(mNamed ? mDocumentName : mDocument.GetDocumentName().str())));
}

void MCSPPrintDialog::CustomizePanel(QPrintDialog& panel)
{
    MQSPText& text = mDocument.GetScript().GetText();
    QStringList characters;
    for (const MQCharacter& character : text.GetTextData().GetSmartTypeCharacters()) {
        std::string name = character.GetName();
        ToUpperRange(name.begin(), name.end());
        characters.push_back(StringWithStdString(name));
    }
    QStringList revisions;
    MQRevisionMgr& sets = text.GetRevisionMgr();
    for (const MQRevisionObject& set : sets.GetRevisions())
        revisions.push_back(StringWithStdString(set.GetName()));
    const QString current = StringWithStdString(sets.GetActiveRevision().GetName());
    // A panel run again gets a fresh tab; the one before goes.
    mAccessory = std::make_unique<MCScreenplayPrintAccessory>(characters, revisions, current);
    panel.setOptionTabs({mAccessory->NewView()});
}

void MCSPPrintDialog::AfterRun(MQPrintSpec& spec, bool confirmed)
{
    if (confirmed && mAccessory != nullptr)
        mAccessory->Save(mDocument.GetScript(), spec);
}
