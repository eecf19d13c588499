// Whole detection runs through the main window's Detect button: the real
// registry (redirected), a scripted database, real windows and message boxes
// caught by the test.
#include "ScriptedDatabase.h"
#include "app/DetectionRun.h"
#include "app/MainForm.h"
#include "app/PortLookup.h"
#include "app/ProgressForm.h"
#include "app/RegistryFacts.h"
#include "data/ClientDataSet.h"
#include "platform/Com.h"
#include "platform/ServiceStates.h"
#include "support/RegistryOverride.h"
#include "support/WindowTest.h"
#include "ui/Application.h"
#include "ui/Button.h"
#include "ui/ProgressBar.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>

namespace {

using app_tests::ScriptedDatabase;
using app_tests::ScriptedServices;
using platform::ServiceState;

// Class names of the windows created on the test thread; the CBT hook fills it and each SetUp
// clears it.
thread_local std::vector<std::wstring> t_created;

LRESULT CALLBACK RecordCreation(int code, WPARAM wParam, LPARAM lParam) {
    // Window classes given as atoms have no readable name and are skipped.
    if (code == HCBT_CREATEWND) {
        auto* cbt = reinterpret_cast<CBT_CREATEWNDW*>(lParam);
        if (!IS_INTRESOURCE(cbt->lpcs->lpszClass)) t_created.push_back(cbt->lpcs->lpszClass);
    }
    // The hook only observes, and passing the call on lets each window be created normally.
    return CallNextHookEx(nullptr, code, wParam, lParam);
}

class DetectionRunTest : public ::testing::Test {
protected:
    void SetUp() override {
        t_created.clear();
        // The hook is installed before the form is built, so the count covers every window the run
        // creates on this thread.
        hook = SetWindowsHookExW(WH_CBT, RecordCreation, nullptr, GetCurrentThreadId());
        // The form takes ownership of the scripted database, and the raw pointer stays valid for
        // scripting it and reading its log.
        auto owned = std::make_unique<ScriptedDatabase>();
        db = owned.get();
        form = new app::TForm1(&application, std::move(owned));
        // The host name is given in lower case while every expected server name starts with PC1,
        // so the run is expected to upper-case it.
        form->HostName = [] { return std::string("pc1"); };
        application.SetMainForm(form);
        form->Show();
    }
    void TearDown() override { UnhookWindowsHookEx(hook); }

    void SetInstances(const std::string& bytes) {
        // Raw REG_MULTI_SZ bytes with an explicit length keep the embedded NULs;
        // "MSSQLSERVER\0SQLEXPRESS\0\0" is 11 + 1 + 10 + 1 + 1 = 24 bytes.
        reg.SetBinary(app::kInstancesKey, app::kInstancesValue, REG_MULTI_SZ, bytes.data(),
                      static_cast<DWORD>(bytes.size()));
    }
    void Detect() {
        // The button message runs the same path as a user's click, and Pump then drains the
        // messages the run posted.
        SendMessageW(form->Button1->Handle(), BM_CLICK, 0, 0);
        testing_support::Pump();
    }
    std::vector<std::wstring> Column(const wchar_t* field) {
        auto& table = form->ClientDataSet1();
        std::vector<std::wstring> out;
        // Reading a column walks the table from First to Eof and so moves its cursor.
        for (table.First(); !table.Eof(); table.Next())
            out.push_back(table.FieldByName(field)->AsString());
        return out;
    }
    int Created(const wchar_t* cls) const {
        int n = 0;
        // The comparison adds 1 for each matching class name.
        for (const auto& c : t_created)
            n += c == cls;
        return n;
    }

    testing_support::RegistryOverride reg;
    ui::TApplication application;
    app::TForm1* form = nullptr;
    ScriptedDatabase* db = nullptr;
    HHOOK hook = nullptr;
};

TEST_F(DetectionRunTest, TwoInstancesOneAnsweringOneNot) {
    // Only the default instance has a Tcp key and only PC1 answers, so SQLEXPRESS gets no port and
    // an unanswered connection.
    SetInstances(std::string("MSSQLSERVER\0SQLEXPRESS\0\0", 24));
    reg.SetString("SOFTWARE\\Microsoft\\MSSQLServer\\MSSQLServer\\SuperSocketNetLib\\Tcp",
                  "TcpPort", "1433");
    // An entry with no script makes PC1 answer, and its product string comes from the scripted
    // database.
    db->servers[L"PC1"] = {};

    struct During {
        bool mainEnabled = true;
        bool progressShown = false;
        int position = -1, max = -1;
    };
    std::vector<During> during;
    // Each connection takes a snapshot of the window state, so the checks below see the run while
    // it is in progress.
    db->onConnect = [&] {
        During d;
        d.mainEnabled = IsWindowEnabled(form->Handle()) != FALSE;
        // sp_jdt_frm is the global progress form, which exists only during the walk.
        d.progressShown = app::sp_jdt_frm && IsWindowVisible(app::sp_jdt_frm->Handle());
        if (app::sp_jdt_frm) {
            d.position = app::sp_jdt_frm->ProgressBar1->Position();
            d.max = app::sp_jdt_frm->ProgressBar1->Max();
        }
        during.push_back(d);
    };

    testing_support::ModalCatcher catcher;
    Detect();

    EXPECT_TRUE(catcher.seen().empty());
    EXPECT_EQ(Column(L"fwq"), (std::vector<std::wstring>{L"PC1", L"PC1\\SQLEXPRESS"}));
    EXPECT_EQ(Column(L"dkh"), (std::vector<std::wstring>{L"1433", L""}));
    EXPECT_EQ(Column(L"sjkglxt"), (std::vector<std::wstring>{L"Microsoft SQL Server 2019", L""}));
    EXPECT_EQ(Column(L"bz"),
              (std::vector<std::wstring>{
                  L"", L"无SOFTWARE\\Microsoft\\Microsoft SQL "
                       L"Server\\SQLEXPRESS\\MSSQLServer\\SuperSocketNetLib\\Tcp路径 "
                       L"连接不成功 "}));
    // There is one connection per instance row, two here, with the bar at 0 and then 1 out of a
    // maximum of 2.
    ASSERT_EQ(during.size(), 2u);
    for (size_t i = 0; i < during.size(); ++i) {
        EXPECT_FALSE(during[i].mainEnabled) << "the main window is disabled during the walk";
        EXPECT_TRUE(during[i].progressShown);
        EXPECT_EQ(during[i].position, static_cast<int>(i)) << "one step per row";
        EXPECT_EQ(during[i].max, 2);
    }
    // After the run the global is reset, the main window is enabled again, and the single progress
    // window that was created is destroyed.
    EXPECT_EQ(app::sp_jdt_frm, nullptr);
    EXPECT_TRUE(IsWindowEnabled(form->Handle()));
    EXPECT_EQ(Created(L"Tsp_jdt_frm"), 1);
    EXPECT_EQ(FindWindowW(L"Tsp_jdt_frm", nullptr), nullptr) << "the progress window is freed";
    EXPECT_EQ(form->ClientDataSet1().FieldByName(L"fwq")->AsString(), L"PC1\\SQLEXPRESS")
        << "the cursor stands on the last row visited";
}

// With no instance list at all, the run still shows and frees its progress window, and it adds no
// rows and shows no message.
TEST_F(DetectionRunTest, NoSqlServerShowsAnEmptyBarAndNoMessage) {
    testing_support::ModalCatcher catcher;
    Detect();
    EXPECT_TRUE(catcher.seen().empty());
    EXPECT_EQ(form->ClientDataSet1().RecordCount(), 0);
    EXPECT_EQ(Created(L"Tsp_jdt_frm"), 1);
    EXPECT_EQ(app::sp_jdt_frm, nullptr);
    EXPECT_TRUE(IsWindowEnabled(form->Handle()));
}

TEST_F(DetectionRunTest, AnOversizedInstanceListEndsTheRunWithItsMessage) {
    // 1026 bytes, a one-character name padded with NULs, is one byte more than the run accepts;
    // the next test shows that 1025 is accepted.
    std::string bytes(1026, '\0');
    bytes.replace(0, 1, "A");
    SetInstances(bytes);
    testing_support::ModalCatcher catcher;
    Detect();
    ASSERT_EQ(catcher.seen().size(), 1u);
    EXPECT_EQ(catcher.seen()[0].text, L"加载服务器时出现错误!");
    EXPECT_EQ(catcher.seen()[0].caption, L"信息框");
    EXPECT_EQ(catcher.seen()[0].icon, LoadIconW(nullptr, IDI_INFORMATION));
    EXPECT_EQ(form->ClientDataSet1().RecordCount(), 0);
    // The list is refused before the progress window is created.
    EXPECT_EQ(Created(L"Tsp_jdt_frm"), 0) << "no progress window";
    EXPECT_TRUE(IsWindowEnabled(form->Handle()));
}

TEST_F(DetectionRunTest, ExactlyFullInstanceListIsAccepted) {
    // 1025 bytes is the largest list read; the trailing NULs add no rows, which leaves only A.
    std::string bytes(1025, '\0');
    bytes.replace(0, 1, "A");
    SetInstances(bytes);
    testing_support::ModalCatcher catcher;
    Detect();
    EXPECT_TRUE(catcher.seen().empty());
    EXPECT_EQ(Column(L"fwq"), std::vector<std::wstring>{L"PC1\\A"});
}

TEST_F(DetectionRunTest, ASecondRunRebuildsTheTableFromNothing) {
    SetInstances(std::string("MSSQLSERVER\0\0", 13));
    Detect();
    const auto first = Column(L"bz");
    Detect();
    // Identical remarks and a single row show that the table is emptied before the second run, not
    // appended to.
    EXPECT_EQ(Column(L"bz"), first);
    EXPECT_EQ(Column(L"fwq"), std::vector<std::wstring>{L"PC1"});
}

TEST_F(DetectionRunTest, TheWalkVisitsEveryRowOnceWhileAnIndexOnBzMovesThem) {
    // Five one-letter instances, none of them answering, so every row's remark is written during
    // the walk.
    SetInstances(std::string("A\0B\0C\0D\0E\0\0", 11));
    auto& table = form->ClientDataSet1();
    // As a title-click sort does: add, refresh the definitions, make current.
    table.AddIndex(L"ByRemark", L"bz");
    table.IndexDefs().Update();
    table.SetIndexName(L"ByRemark");
    int connects = 0;
    db->onConnect = [&] { ++connects; };
    Detect();
    EXPECT_EQ(connects, 5);
    const auto names = Column(L"fwq");
    const auto remarks = Column(L"bz");
    ASSERT_EQ(names.size(), 5u);
    for (size_t i = 0; i < names.size(); ++i) {
        // Dropping the 4 characters of "PC1\" leaves the instance name.
        const std::wstring instance = names[i].substr(4); // after "PC1\"
        EXPECT_EQ(remarks[i], L"无SOFTWARE\\Microsoft\\Microsoft SQL Server\\" + instance +
                                  L"\\MSSQLServer\\SuperSocketNetLib\\Tcp路径 连接不成功 ")
            << "each row exactly one port remark and one connection remark";
    }
    // The run must leave the chosen index in place.
    EXPECT_EQ(table.IndexName(), L"ByRemark") << "the sort stays in force";
}

TEST_F(DetectionRunTest, AFailureOutsideTheRowGuardEndsTheWalkWithItsMessage) {
    SetInstances(std::string("A\0B\0\0", 5));
    // Calling RunDetection directly with its own services lets the test replace the message box
    // and the message pump.
    app::DetectionServices services;
    services.Table = &form->ClientDataSet1();
    services.Database = db;
    services.HostName = [] { return std::string("pc1"); };
    std::vector<std::wstring> messages;
    services.ShowMessage = [&](const std::wstring& text, const std::wstring& caption,
                               unsigned flags) {
        // The flags arrive as a number; 64 is MB_ICONINFORMATION.
        messages.push_back(text + L"|" + caption + L"|" + std::to_wstring(flags));
        EXPECT_EQ(app::sp_jdt_frm, nullptr) << "the progress window is freed before the message";
    };
    int pumps = 0;
    services.PumpMessages = [&] {
        // Before the walk, after row 1's port lookup, after row 1's bar step: fail there.
        if (++pumps == 3) throw std::runtime_error("pump failed");
    };
    app::RunDetection(services);
    EXPECT_EQ(messages, std::vector<std::wstring>{L"查询数据库管理系统时出现错误!|信息框|64"});
    EXPECT_EQ(app::sp_jdt_frm, nullptr);
    EXPECT_TRUE(IsWindowEnabled(form->Handle()));
    // The walk stopped at the failure inside row 1, so row 2's remark stays empty.
    EXPECT_EQ(Column(L"bz")[1], L"") << "the second row was never reached";
}

TEST_F(DetectionRunTest, MessagesArePumpedOnceBeforeTheWalkAndTwicePerRow) {
    SetInstances(std::string("A\0B\0C\0\0", 7));
    app::DetectionServices services;
    services.Table = &form->ClientDataSet1();
    services.Database = db;
    services.HostName = [] { return std::string("pc1"); };
    services.ShowMessage = [](const std::wstring&, const std::wstring&, unsigned) { FAIL(); };
    int pumps = 0;
    services.PumpMessages = [&] { ++pumps; };
    app::RunDetection(services);
    // One pump before the walk plus two for each of the three rows gives 1 + 6 = 7.
    EXPECT_EQ(pumps, 1 + 2 * 3);
}

// Where a 32-bit program's keys below SOFTWARE live on 64-bit Windows.
std::string Wow32(const std::string& softwarePath) {
    // The first 8 characters are replaced, so "SOFTWARE\Microsoft\X" becomes
    // "SOFTWARE\Wow6432Node\Microsoft\X".
    return "SOFTWARE\\Wow6432Node" + softwarePath.substr(std::strlen("SOFTWARE"));
}

TEST_F(DetectionRunTest, StoppedServicesAreNotAskedAndTheRegistryFillsWhatNoServerAnswered) {
    static const char list[] = "MSSQLSERVER\0SQLEXPRESS\0SQL2000\0SQLANSWERS\0SQLHALF\0BROKEN\0"
                               "NOSETUP\0";
    SetInstances(std::string(list, sizeof list)); // the literal's own NUL ends the list
    // The 32-bit view holds its own list with SQL32, whose row follows the seven rows from the
    // 64-bit list.
    reg.SetBinary(Wow32(app::kInstancesKey), app::kInstancesValue, REG_MULTI_SZ, "SQL32\0\0", 7);
    const auto id = [&](const std::string& instance, const std::string& instanceId,
                        bool view32 = false) {
        // Instance names map to instance IDs under kInstanceIdsKey, in the chosen view.
        const std::string key = view32 ? Wow32(app::kInstanceIdsKey) : app::kInstanceIdsKey;
        reg.SetString(key, instance, instanceId);
    };
    const auto setup = [](const std::string& instanceId, bool view32 = false) {
        const std::string key = app::SetupKeyPath(instanceId);
        return view32 ? Wow32(key) : key;
    };
    // SQL Server 2022, not answering: the build it was patched to.
    id("MSSQLSERVER", "MSSQL16.MSSQLSERVER");
    reg.SetString(app::IpAllKeyPath("MSSQL16.MSSQLSERVER"), "TcpPort", "1433");
    reg.SetString(setup("MSSQL16.MSSQLSERVER"), "PatchLevel", "16.0.4135.4");
    reg.SetString(setup("MSSQL16.MSSQLSERVER"), "Version", "16.0.1000.6");
    reg.SetString(setup("MSSQL16.MSSQLSERVER"), "Edition", "Developer Edition");
    reg.SetDword(setup("MSSQL16.MSSQLSERVER"), "SP", 0);
    // SQL Server 2019 Express, stopped, without network settings: the build
    // first installed when no patch level is recorded.
    id("SQLEXPRESS", "MSSQL15.SQLEXPRESS");
    reg.SetString(setup("MSSQL15.SQLEXPRESS"), "PatchLevel", "");
    reg.SetString(setup("MSSQL15.SQLEXPRESS"), "Version", "15.0.2000.5");
    reg.SetString(setup("MSSQL15.SQLEXPRESS"), "Edition", "Express Edition");
    // SQL Server 2000's layout, stopped: a port but no instance ID, no facts.
    reg.SetString(app::TcpKeyPath("PC1\\SQL2000"), "TcpPort", "2433");
    // A server that answers everything keeps its answers.
    id("SQLANSWERS", "MSSQL14.SQLANSWERS");
    reg.SetString(app::IpAllKeyPath("MSSQL14.SQLANSWERS"), "TcpPort", "1434");
    reg.SetString(setup("MSSQL14.SQLANSWERS"), "PatchLevel", "14.0.1000.169");
    reg.SetString(setup("MSSQL14.SQLANSWERS"), "Edition", "Express Edition");
    reg.SetDword(setup("MSSQL14.SQLANSWERS"), "SP", 0);
    // A server refusing the version query: only the banner from the registry.
    id("SQLHALF", "MSSQL13.SQLHALF");
    reg.SetString(app::IpAllKeyPath("MSSQL13.SQLHALF"), "TcpPort", "1435");
    reg.SetString(setup("MSSQL13.SQLHALF"), "PatchLevel", "13.0.5026.0");
    reg.SetString(setup("MSSQL13.SQLHALF"), "Edition", "Standard Edition");
    reg.SetDword(setup("MSSQL13.SQLHALF"), "SP", 2);
    // Hostile values: a numeric patch level, an unknown build, an edition of
    // 300 characters, a service pack of four thousand million.
    id("BROKEN", "MSSQL99.BROKEN");
    // A patch level stored as a DWORD is not a string, so the banner falls back to the Version
    // value "abc".
    reg.SetDword(setup("MSSQL99.BROKEN"), "PatchLevel", 16);
    reg.SetString(setup("MSSQL99.BROKEN"), "Version", "abc");
    // The expected edition is cut to its first 100 characters.
    reg.SetString(setup("MSSQL99.BROKEN"), "Edition", std::string(300, 'E'));
    reg.SetDword(setup("MSSQL99.BROKEN"), "SP", 4000000000u);
    // An ID whose Setup key only the other view holds: no facts.
    id("NOSETUP", "MSSQL11.NOSETUP");
    reg.SetString(setup("MSSQL11.NOSETUP", true), "PatchLevel", "11.0.7001.0");
    // A 32-bit instance: its facts from the 32-bit view, the service pack as
    // digits in a string; the 64-bit view's key of the same name is not its.
    id("SQL32", "MSSQL12.SQL32", true);
    reg.SetString(Wow32(app::IpAllKeyPath("MSSQL12.SQL32")), "TcpDynamicPorts", "49172");
    reg.SetString(setup("MSSQL12.SQL32", true), "PatchLevel", "12.0.6024.0");
    reg.SetString(setup("MSSQL12.SQL32", true), "Edition", "Express Edition");
    reg.SetString(setup("MSSQL12.SQL32", true), "SP", "3");
    reg.SetString(setup("MSSQL12.SQL32"), "PatchLevel", "12.0.2000.8");
    reg.SetString(setup("MSSQL12.SQL32"), "Edition", "Wrong View Edition");

    // Only these servers answer; MSSQLSERVER and the other unlisted instances fail to connect.
    db->servers[L"PC1\\SQLEXPRESS"] = {};
    db->servers[L"PC1\\SQL2000"] = {};
    db->servers[L"PC1\\SQLANSWERS"] = {};
    // SQLHALF answers but fails the version query, so its edition row supplies Web Edition and SP3
    // while the banner comes from the registry.
    db->servers[L"PC1\\SQLHALF"].versionFails = true;
    db->servers[L"PC1\\SQLHALF"].editionRows = {{{L"bbmc", L"Web Edition"}, {L"bdmc", L"SP3"}}};
    ScriptedServices services;
    // The service name is MSSQLSERVER for the default instance and MSSQL$ plus the name otherwise;
    // BROKEN (unknown) and the unlisted SQLHALF, NOSETUP and SQL32 are still connected to, as
    // checked below.
    services.states = {{L"MSSQLSERVER", ServiceState::ssRunning},
                       {L"MSSQL$SQLEXPRESS", ServiceState::ssNotRunning},
                       {L"MSSQL$SQL2000", ServiceState::ssNotRunning},
                       {L"MSSQL$SQLANSWERS", ServiceState::ssRunning},
                       {L"MSSQL$BROKEN", ServiceState::ssUnknown}};

    app::DetectionServices run;
    run.Table = &form->ClientDataSet1();
    run.Database = db;
    run.Services = &services;
    run.HostName = [] { return std::string("pc1"); };
    std::vector<std::wstring> messages;
    run.ShowMessage = [&](const std::wstring& text, const std::wstring&, unsigned) {
        messages.push_back(text);
    };
    // The pump does nothing, so the whole run finishes inside RunDetection.
    run.PumpMessages = [] {};
    app::RunDetection(run);

    EXPECT_TRUE(messages.empty());
    using Row = std::vector<std::wstring>; // fwq, sjkglxt, bbmc, bdmc, dkh, bz
    const std::wstring noExpressPort =
        L"无SOFTWARE\\Microsoft\\Microsoft SQL "
        L"Server\\SQLEXPRESS\\MSSQLServer\\SuperSocketNetLib\\Tcp路径 ";
    const std::wstring noSetupPort = L"无SOFTWARE\\Microsoft\\Microsoft SQL "
                                     L"Server\\NOSETUP\\MSSQLServer\\SuperSocketNetLib\\Tcp路径 ";
    const std::wstring noBrokenPort = L"无SOFTWARE\\Microsoft\\Microsoft SQL "
                                      L"Server\\BROKEN\\MSSQLServer\\SuperSocketNetLib\\Tcp路径 ";
    // Unanswered rows take their banner, edition and service pack from the registry and carry the
    // registry remark; SQLANSWERS answered, so its own registry facts are not shown.
    const std::vector<Row> expected{
        {L"PC1", L"Microsoft SQL Server 2022 (RTM) - 16.0.4135.4", L"Developer Edition", L"RTM",
         L"1433", L"连接不成功 版本取自注册表 "},
        {L"PC1\\SQLEXPRESS", L"Microsoft SQL Server 2019 - 15.0.2000.5", L"Express Edition", L"",
         L"", noExpressPort + L"服务未运行 版本取自注册表 "},
        {L"PC1\\SQL2000", L"", L"", L"", L"2433", L"服务未运行 "},
        {L"PC1\\SQLANSWERS", L"Microsoft SQL Server 2019", L"Developer Edition", L"RTM", L"1434",
         L""},
        {L"PC1\\SQLHALF", L"Microsoft SQL Server 2016 (SP2) - 13.0.5026.0", L"Web Edition", L"SP3",
         L"1435", L"查询数据库管理系统不成功 版本取自注册表 "},
        {L"PC1\\BROKEN", L"Microsoft SQL Server (SP4000000000) - abc", std::wstring(100, L'E'),
         L"SP4000000000", L"", noBrokenPort + L"连接不成功 版本取自注册表 "},
        {L"PC1\\NOSETUP", L"", L"", L"", L"", noSetupPort + L"连接不成功 "},
        {L"PC1\\SQL32", L"Microsoft SQL Server 2014 (SP3) - 12.0.6024.0", L"Express Edition",
         L"SP3", L"49172 (动态)", L"连接不成功 版本取自注册表 "},
    };
    auto& table = form->ClientDataSet1();
    std::vector<Row> rows;
    for (table.First(); !table.Eof(); table.Next()) {
        Row row;
        for (const wchar_t* field : {L"fwq", L"sjkglxt", L"bbmc", L"bdmc", L"dkh", L"bz"})
            row.push_back(table.FieldByName(field)->AsString());
        rows.push_back(row);
    }
    ASSERT_EQ(rows.size(), expected.size());
    for (size_t i = 0; i < rows.size(); ++i)
        EXPECT_EQ(rows[i], expected[i]) << "row " << i;

    // Each instance's service is asked once, in list order.
    EXPECT_EQ(services.asked,
              (std::vector<std::wstring>{L"MSSQLSERVER", L"MSSQL$SQLEXPRESS", L"MSSQL$SQL2000",
                                         L"MSSQL$SQLANSWERS", L"MSSQL$SQLHALF", L"MSSQL$BROKEN",
                                         L"MSSQL$NOSETUP", L"MSSQL$SQL32"}));
    std::vector<std::wstring> connected;
    // Connection strings are logged with a "string " prefix; skipping the 12 characters of "Data
    // Source=" keeps the server name and its semicolon.
    for (const auto& entry : db->log)
        if (entry.rfind(L"string ", 0) == 0)
            connected.push_back(entry.substr(entry.find(L"Data Source=") + 12));
    EXPECT_EQ(connected,
              (std::vector<std::wstring>{L"PC1;", L"PC1\\SQLANSWERS;", L"PC1\\SQLHALF;",
                                         L"PC1\\BROKEN;", L"PC1\\NOSETUP;", L"PC1\\SQL32;"}))
        << "a stopped service is never connected to";
}

TEST_F(DetectionRunTest, DetectAsksTheMachinesServiceManagerAndSkipsAStoppedInstance) {
    // A named instance whose engine service exists and stays stopped, beside
    // one without a service: only the second is connected to.
    const std::string stopped = "SONDRELK" + std::to_string(GetCurrentProcessId());
    const std::wstring service = L"MSSQL$" + std::wstring(stopped.begin(), stopped.end());
    // Creating a service needs full manager rights, so this test needs an elevated process.
    platform::ServiceHandle manager(OpenSCManagerW(nullptr, nullptr, SC_MANAGER_ALL_ACCESS));
    ASSERT_TRUE(manager);
    // A demand-start service whose program does not exist is never started, so it stays stopped.
    platform::ServiceHandle created(CreateServiceW(
        manager.get(), service.c_str(), service.c_str(), SERVICE_ALL_ACCESS,
        SERVICE_WIN32_OWN_PROCESS, SERVICE_DEMAND_START, SERVICE_ERROR_IGNORE,
        L"C:\\windows\\system32\\sondrelk-none.exe", nullptr, nullptr, nullptr, nullptr, nullptr));
    ASSERT_TRUE(created) << "cannot create a service, error " << GetLastError();
    SetInstances(stopped + std::string("\0NOSERVICE\0\0", 12));
    Detect();
    // The service is marked for deletion right after the run, and its handle closes at the end of
    // the test.
    DeleteService(created.get());

    const std::wstring path = L"\\MSSQLServer\\SuperSocketNetLib\\Tcp路径 ";
    EXPECT_EQ(
        Column(L"bz"),
        (std::vector<std::wstring>{
            L"无SOFTWARE\\Microsoft\\Microsoft SQL Server\\" +
                std::wstring(stopped.begin(), stopped.end()) + path + L"服务未运行 ",
            L"无SOFTWARE\\Microsoft\\Microsoft SQL Server\\NOSERVICE" + path + L"连接不成功 "}));
    // Only NOSERVICE, which has no service, is connected to.
    EXPECT_EQ(std::count(db->log.begin(), db->log.end(), L"connect"), 1);
}

TEST(DetectionRunAdo, EveryRowOfAMachineWithoutReachableServersEndsUnconnected) {
    // The real ADO session needs COM on this thread for the whole test.
    platform::ComInit com;
    testing_support::RegistryOverride reg;
    const std::string list("MSSQLSERVER\0SQLEXPRESS\0\0", 24);
    reg.SetBinary(app::kInstancesKey, app::kInstancesValue, REG_MULTI_SZ, list.data(),
                  static_cast<DWORD>(list.size()));
    ui::TApplication application;
    // Without a scripted database the form uses the real connection, and the test expects no
    // server on this machine to answer for these names.
    auto* form = new app::TForm1(&application); // the real ADO session
    application.SetMainForm(form);
    form->Show();
    testing_support::ModalCatcher catcher;
    SendMessageW(form->Button1->Handle(), BM_CLICK, 0, 0);
    testing_support::Pump();
    EXPECT_TRUE(catcher.seen().empty());
    auto& table = form->ClientDataSet1();
    ASSERT_EQ(table.RecordCount(), 2);
    for (table.First(); !table.Eof(); table.Next()) {
        const std::wstring bz = table.FieldByName(L"bz")->AsString();
        // The connection remark with its trailing space is 6 characters, so the remark must be at
        // least that long before its tail is compared.
        EXPECT_GE(bz.size(), 6u);
        EXPECT_EQ(bz.substr(bz.size() - 6), L"连接不成功 ");
        EXPECT_EQ(table.FieldByName(L"sjkglxt")->AsString(), L"");
    }
}

} // namespace
