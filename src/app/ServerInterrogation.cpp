/*
 * Asks one SQL Server instance about itself through a database session. InterrogateServer builds
 * the connection string from the row's address and connects. It then runs the version query and
 * the edition query, writing each answer into the current row. Each query has its own guard, so
 * when one fails it appends its remark and the other still runs. A failed connect throws to the
 * caller. The file also supplies the engine service name and the MSDE mark that other code uses.
 */
#include "app/ServerInterrogation.h"

#include "app/PortLookup.h"
#include "app/Remarks.h"
#include "data/DataSet.h"
#include "platform/AnsiText.h"
#include "platform/DatabaseSession.h"

namespace app {

const std::vector<std::wstring>& VersionQuery() {
    // Both queries live in static storage, so every call returns the same vector. Each query
    // aliases its columns to the row's field names, and FieldText reads the answer back under
    // those names.
    static const std::vector<std::wstring> lines{L" --Password ", L" select @@version as sjkglxt "};
    return lines;
}

const std::vector<std::wstring>& EditionQuery() {
    static const std::vector<std::wstring> lines{
        L" --Password ",
        L" select serverproperty('edition') as bbmc,serverproperty('productlevel') as bdmc "};
    return lines;
}

std::wstring QuoteConnectionValue(const std::wstring& value) {
    // Blanks or tabs at either edge force quoting, as do ";", "=" and either quote character; a
    // plain value such as "HOST\SQLEXPRESS" is returned unchanged.
    const bool edgeBlank = !value.empty() && (value.front() == L' ' || value.back() == L' ' ||
                                              value.front() == L'\t' || value.back() == L'\t');
    if (!edgeBlank && value.find_first_of(L";=\"'") == std::wstring::npos) return value;
    // OLE DB rules: prefer double quotes; a value holding double quotes but no
    // single ones goes in single quotes; holding both, the double quotes are
    // doubled inside double quotes.
    if (value.find(L'"') == std::wstring::npos) return L"\"" + value + L"\"";
    if (value.find(L'\'') == std::wstring::npos) return L"'" + value + L"'";
    std::wstring quoted = L"\"";
    for (wchar_t c : value) {
        quoted += c;
        // Quotes are doubled only in the case where both kinds of quote appear: a"b'c becomes
        // "a""b'c".
        if (c == L'"') quoted += L'"';
    }
    return quoted + L"\"";
}

std::wstring ConnectionStringFor(const std::wstring& address) {
    return kConnectionStringPrefix + QuoteConnectionValue(address) + L";";
}

std::wstring MarkDesktopEdition(const std::wstring& storedEdition) {
    if (storedEdition.find(L"Desktop") == std::wstring::npos) return storedEdition;
    return storedEdition + L"(MSDE)";
}

std::wstring EngineServiceName(const std::wstring& address) {
    if (address.find(L'\\') == std::wstring::npos) return L"MSSQLSERVER";
    return L"MSSQL$" + platform::AnsiToWide(InstanceName(platform::WideToAnsi(address)));
}

void InterrogateServer(platform::IDatabaseSession& database, data::TDataSet& table) {
    // Disconnecting first closes the previous row's connection and its open query before the
    // connection string changes.
    database.Disconnect();
    database.SetConnectionString(ConnectionStringFor(table.FieldByName(L"fwq")->AsString()));
    database.Connect();

    try {
        database.CloseQuery();
        database.OpenQuery(VersionQuery());
        // An empty result leaves the cells as they are and adds no remark.
        if (database.RecordCount() > 0) {
            table.Edit();
            table.FieldByName(L"sjkglxt")->SetAsString(database.FieldText(L"sjkglxt"));
            table.Post();
        }
    } catch (...) {
        AppendRemark(table, kRemarkVersionFailed);
    }

    try {
        database.CloseQuery();
        database.OpenQuery(EditionQuery());
        if (database.RecordCount() > 0) {
            table.Edit();
            // The edition is marked on the text as the field keeps it, so the result depends on
            // the field's size and not only on the server's answer.
            data::TField* edition = table.FieldByName(L"bbmc");
            edition->SetAsString(database.FieldText(L"bbmc"));
            // Read back as stored (cut to the field's size) before marking MSDE.
            edition->SetAsString(MarkDesktopEdition(edition->AsString()));
            table.FieldByName(L"bdmc")->SetAsString(database.FieldText(L"bdmc"));
            table.Post();
        }
    } catch (...) {
        AppendRemark(table, kRemarkEditionFailed);
    }
    // Connection and query stay open: the next row's disconnect closes them.
}

} // namespace app
