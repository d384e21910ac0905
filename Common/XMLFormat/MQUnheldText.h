// What a document read from Unicode text holds that a script cannot: the
// characters shown as "?" and the names that read alike once converted
// (their lists keep one of them).
#pragma once

#include <map>
#include <set>
#include <string>
#include <string_view>
#include <vector>

class MQUnheldText {
public:
    // Counts one text of the document; a name is also kept under its list
    // and its converted form, to find names merged by the conversion.
    void Add(std::string_view utf8);
    void AddName(std::string_view list, std::string_view utf8);

    int GetCount() const { return mCount; }
    // The first few distinct characters, as written (UTF-8).
    const std::vector<std::string>& GetExamples() const { return mExamples; }
    // Each group of names (as written) that now read as one.
    std::vector<std::vector<std::string>> GetMergedNames() const;

    // The alert told on opening such a document, in UTF-8: the message and
    // the informative text. Empty when everything is held.
    std::string GetAlertMessage() const;
    std::string GetAlertInformative() const;

private:
    // Counts the text; answers its converted form.
    std::string Convert(std::string_view utf8, bool& lossy);

    int mCount = 0;
    std::vector<std::string> mExamples;
    // (list, converted name) -> the names as written.
    std::map<std::pair<std::string, std::string>, std::set<std::string>> mNames;
};
