// A minimal string-table loader: the <key>/<string> pairs of the top-level
// dictionary of each property list (*.plist) in the resources folder.
#pragma once

#include "Common/Foundation/MQXMLStringMgr.h"

#include <map>
#include <vector>

class MQDirectory;

class MQPlistStringMgr : public MQXMLStringMgr {
public:
    // Loads the main bundle's property lists, in name order.
    MQPlistStringMgr();
    explicit MQPlistStringMgr(const MQDirectory& folder);

    std::string GetString(const std::string& key) const override;

    // The string pairs of one property list; entities and character
    // references decoded, values converted to Mac Roman ("?" for what it
    // cannot hold). Anything it does not understand is passed over.
    static std::map<std::string, std::string> ParseDictionary(const std::string& xml);

private:
    void Load(const MQDirectory& folder);
    void LoadFiles(const std::vector<std::string>& nativePaths);

    std::vector<std::map<std::string, std::string>> mTables; // in load order
};
