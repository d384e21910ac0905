// Turns a few application notifications into usage events: table sorting
// and filtering in the navigator, character columns and selections, and new
// text documents made from the shipped templates. Events stay quiet while
// the navigator rebuilds a panel.
#pragma once

#include "Common/Foundation/MQObserver.h"

#include <deque>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <string>

class MQNotification;

// What the observer reads of a navigator table that posts "Table Sort
// Changed" or "Navigator Update Filter".
class MQUsageTable {
public:
    virtual ~MQUsageTable();
    virtual std::string GetUsageTableName() const = 0;
    // The key of the first sort descriptor; empty when there is none.
    virtual std::string GetUsageSortKey() const = 0;
};

// Marks the text documents (not scripts) among the subjects of
// "document opened".
class MQUsageTextDocument {
public:
    virtual ~MQUsageTextDocument();
};

// The composed name: "Num" before the first "#", then only letters and
// digits (and blanks when kept), at most 20 characters.
std::string CleanUsageEventName(std::string name, bool keepSpaces);

class MQFeatureObserver : public MQObserver {
public:
    using Sender = std::function<void(const std::string& name)>;

    // templatesFolder: where the shipped text templates live; send: where
    // the events go (SendUsageEvent unless a test says otherwise).
    explicit MQFeatureObserver(std::filesystem::path templatesFolder, Sender send = nullptr);
    MQFeatureObserver(const MQFeatureObserver&) = delete;
    MQFeatureObserver& operator=(const MQFeatureObserver&) = delete;
    ~MQFeatureObserver() override;

    void Notify(const MQNotification& notification) override;

    class MQFeatureObserverState {
    public:
        virtual ~MQFeatureObserverState();
        virtual std::deque<bool>& GetReportingStack() = 0;
        virtual std::string& GetLastFilterText() = 0;
    };

private:
    bool Reporting();
    void SortChanged(const MQNotification& n);
    void FilterChanged(const MQNotification& n);
    void DocumentOpened(const MQNotification& n);

    std::map<std::string, std::function<void(const MQNotification&)>> mHandlers;
    std::unique_ptr<MQFeatureObserverState> mState;
    std::filesystem::path mTemplatesFolder;
    Sender mSend;
};
