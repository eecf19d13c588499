// A database session whose answers and failures the test scripts, per
// instance address, and which records what it was asked; and service states
// scripted the same way.
#pragma once

#include "platform/DatabaseSession.h"
#include "platform/ServiceStates.h"

#include <functional>
#include <map>
#include <string>
#include <vector>

namespace app_tests {

// With the defaults, a server connects and answers each query with one row. Setting a fails flag
// makes that query throw instead of opening.
struct ServerScript {
    bool connects = true;
    bool versionFails = false;
    bool editionFails = false;
    std::vector<std::map<std::wstring, std::wstring>> versionRows{
        {{L"sjkglxt", L"Microsoft SQL Server 2019"}}};
    std::vector<std::map<std::wstring, std::wstring>> editionRows{
        {{L"bbmc", L"Developer Edition"}, {L"bdmc", L"RTM"}}};
};

class ScriptedDatabase : public platform::IDatabaseSession {
public:
    std::map<std::wstring, ServerScript> servers; // by Data Source value
    std::vector<std::wstring> log;                // what was asked, in order
    std::function<void()> onConnect;              // runs inside Connect

    void Disconnect() override {
        log.push_back(L"disconnect");
        // Clearing connected_ means any OpenQuery before the next successful Connect throws "not
        // connected".
        connected_.clear();
        open_ = nullptr;
    }
    void SetConnectionString(const std::wstring& text) override {
        connectionString = text;
        log.push_back(L"string " + text);
    }
    void Connect() override {
        log.push_back(L"connect");
        // The hook runs before the server lookup, so it can change servers or the connection
        // string and affect this very connection.
        if (onConnect) onConnect();
        const std::wstring source = DataSource();
        auto it = servers.find(source);
        // An address with no script, or one whose script refuses, throws before connected_ is set.
        if (it == servers.end() || !it->second.connects)
            throw platform::DatabaseError(static_cast<long>(0x80004005), L"cannot connect");
        connected_ = source;
    }
    void CloseQuery() override {
        log.push_back(L"close");
        open_ = nullptr;
    }
    void OpenQuery(const std::vector<std::wstring>& lines) override {
        std::wstring text;
        for (const auto& l : lines)
            text += l + L"\r\n";
        // The query is logged before any check, so refused and unconnected opens still appear in
        // the log.
        log.push_back(L"open " + text);
        if (connected_.empty())
            throw platform::DatabaseError(static_cast<long>(0x80004005), L"not connected");
        ServerScript& s = servers[connected_];
        // Any query text containing @@version is served from the version rows; every other query
        // gets the edition rows.
        const bool version = text.find(L"@@version") != std::wstring::npos;
        if (version ? s.versionFails : s.editionFails)
            throw platform::DatabaseError(static_cast<long>(0x80040E14), L"query refused");
        open_ = version ? &s.versionRows : &s.editionRows;
    }
    int RecordCount() override { return open_ ? static_cast<int>(open_->size()) : 0; }
    std::wstring FieldText(const std::wstring& name) override {
        // Fields are read from the first row only. Asking before a successful open, on an empty
        // result, or for a missing column throws.
        if (!open_ || open_->empty())
            throw platform::DatabaseError(static_cast<long>(0x80004005), L"no record");
        auto it = open_->front().find(name);
        if (it == open_->front().end())
            throw platform::DatabaseError(static_cast<long>(0x80004005), L"no such field");
        return it->second;
    }

    std::wstring connectionString;

private:
    // Returns everything after the first "Data Source=" with one trailing semicolon dropped. So
    // "...;Data Source=PC1;" gives "PC1", and a quoted value keeps its quotes.
    std::wstring DataSource() const {
        const std::wstring key = L"Data Source=";
        const size_t at = connectionString.find(key);
        if (at == std::wstring::npos) return L"";
        std::wstring rest = connectionString.substr(at + key.size());
        if (!rest.empty() && rest.back() == L';') rest.pop_back();
        return rest;
    }
    std::wstring connected_;
    // Points at the rows of the connected server's script. CloseQuery and Disconnect reset it,
    // which makes RecordCount return 0 when nothing is open.
    std::vector<std::map<std::wstring, std::wstring>>* open_ = nullptr;
};

// Services not scripted are missing.
class ScriptedServices : public platform::IServiceStates {
public:
    std::map<std::wstring, platform::ServiceState> states; // by service name
    std::vector<std::wstring> asked;                       // names, in order

    platform::ServiceState State(const std::wstring& name) override {
        // Every request is recorded, including those for services that were never scripted.
        asked.push_back(name);
        auto it = states.find(name);
        return it == states.end() ? platform::ServiceState::ssMissing : it->second;
    }
};

} // namespace app_tests
