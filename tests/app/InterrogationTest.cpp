/*
 * Checks the pieces that turn an instance address into database facts: building and quoting the
 * connection string, InterrogateServer driving a ScriptedDatabase to fill one row of the result
 * table, FactTextsFor producing the same three texts from setup facts, and EngineServiceName. The
 * fixture gives every InterrogateServer test a table with one posted row whose fwq is PC1, and the
 * expected log shows that address going into the connection string. Each test scripts db.servers
 * before the call, then reads back the row's fields and the session's call log.
 */
#include "ScriptedDatabase.h"
#include "app/MainForm.h"
#include "app/RegistryFacts.h"
#include "app/ServerInterrogation.h"
#include "data/ClientDataSet.h"

#include <gtest/gtest.h>

namespace {

using app_tests::ScriptedDatabase;

// An address that needs no quoting goes after Data Source= unchanged; a backslash does not trigger
// quoting, and an empty address still yields "Data Source=;".
TEST(ConnectionString, OrdinaryAddressesGoInAsTheyAre) {
    EXPECT_EQ(app::ConnectionStringFor(L"PC1\\SQLEXPRESS"),
              L"Provider=SQLOLEDB.1;Integrated Security=SSPI;Persist Security Info=False;Initial "
              L"Catalog=master;"
              L"Data Source=PC1\\SQLEXPRESS;");
    EXPECT_EQ(app::ConnectionStringFor(L""),
              L"Provider=SQLOLEDB.1;Integrated Security=SSPI;Persist Security Info=False;Initial "
              L"Catalog=master;"
              L"Data Source=;");
}

// A value with a semicolon, an equals sign, an apostrophe or a leading or trailing space is
// wrapped in double quotes. A value with a double quote but no apostrophe is wrapped in
// apostrophes instead. One with both, as in a"b'c;, is wrapped in double quotes with each inner
// double quote doubled.
TEST(ConnectionString, AddressesThatWouldInjectKeywordsAreQuoted) {
    EXPECT_EQ(app::QuoteConnectionValue(L"PC1\\X;Initial Catalog=evil"),
              L"\"PC1\\X;Initial Catalog=evil\"");
    EXPECT_EQ(app::QuoteConnectionValue(L"a=b"), L"\"a=b\"");
    EXPECT_EQ(app::QuoteConnectionValue(L"it's"), L"\"it's\"");
    EXPECT_EQ(app::QuoteConnectionValue(L"say \"x\""), L"'say \"x\"'");
    EXPECT_EQ(app::QuoteConnectionValue(L"a\"b'c;"), L"\"a\"\"b'c;\"");
    EXPECT_EQ(app::QuoteConnectionValue(L" lead"), L"\" lead\"");
    EXPECT_EQ(app::QuoteConnectionValue(L"trail "), L"\"trail \"");
}

class InterrogationTest : public ::testing::Test {
protected:
    // One row is appended and posted before each test, so the fields InterrogateServer writes
    // start empty and can be compared against "".
    void SetUp() override {
        table = app::CreateResultTable();
        table->Append();
        table->FieldByName(L"fwq")->SetAsString(L"PC1");
        table->Post();
    }
    std::wstring Field(const wchar_t* name) { return table->FieldByName(name)->AsString(); }
    std::unique_ptr<data::TClientDataSet> table;
    ScriptedDatabase db;
};

TEST_F(InterrogationTest, AnswersFillTheRowAndTheQueriesAreSentAsGiven) {
    db.servers[L"PC1"] = {};
    app::InterrogateServer(db, *table);
    EXPECT_EQ(Field(L"sjkglxt"), L"Microsoft SQL Server 2019");
    EXPECT_EQ(Field(L"bbmc"), L"Developer Edition");
    EXPECT_EQ(Field(L"bdmc"), L"RTM");
    EXPECT_EQ(Field(L"bz"), L"");
    // Connection setup runs once, and each query is preceded by a close. Each open entry is "open
    // " plus every query line followed by CRLF, so the version query was sent as the two lines "
    // --Password " and " select @@version as sjkglxt ".
    const std::vector<std::wstring> expected{
        L"disconnect",
        L"string " + app::ConnectionStringFor(L"PC1"),
        L"connect",
        L"close",
        L"open  --Password \r\n select @@version as sjkglxt \r\n",
        L"close",
        L"open  --Password \r\n select serverproperty('edition') as "
        L"bbmc,serverproperty('productlevel') as bdmc \r\n",
    };
    EXPECT_EQ(db.log, expected);
}

// Only the exact casing "Desktop Engine" gets "(MSDE)" appended. The second call overwrites bbmc
// in the same row with the unmarked lowercase text.
TEST_F(InterrogationTest, DesktopEditionsAreMarkedMsdeCaseSensitively) {
    db.servers[L"PC1"].editionRows = {{{L"bbmc", L"Desktop Engine"}, {L"bdmc", L"SP4"}}};
    app::InterrogateServer(db, *table);
    EXPECT_EQ(Field(L"bbmc"), L"Desktop Engine(MSDE)");
    db.servers[L"PC1"].editionRows = {{{L"bbmc", L"desktop engine"}, {L"bdmc", L"SP4"}}};
    app::InterrogateServer(db, *table);
    EXPECT_EQ(Field(L"bbmc"), L"desktop engine");
}

// A 150-character banner keeps its first 100 characters. A 107-character edition starting with
// "Desktop" is expected as its plain 100-character prefix, with no mark visible.
TEST_F(InterrogationTest, LongTextsAreCutToTheFieldAndTheMsdeMarkIsLostBeyondIt) {
    const std::wstring banner(150, L'v');
    db.servers[L"PC1"].versionRows = {{{L"sjkglxt", banner}}};
    const std::wstring edition = L"Desktop" + std::wstring(100, L'e');
    db.servers[L"PC1"].editionRows = {{{L"bbmc", edition}, {L"bdmc", L"SP4"}}};
    app::InterrogateServer(db, *table);
    EXPECT_EQ(Field(L"sjkglxt"), banner.substr(0, 100));
    EXPECT_EQ(Field(L"bbmc"), edition.substr(0, 100));
}

// The version failure leaves sjkglxt untouched and appends its remark, ending in a space, to bz,
// while the edition query still fills bbmc.
TEST_F(InterrogationTest, AFailedQueryAddsItsRemarkAndTheOtherStillRuns) {
    db.servers[L"PC1"].versionFails = true;
    app::InterrogateServer(db, *table);
    EXPECT_EQ(Field(L"sjkglxt"), L"");
    EXPECT_EQ(Field(L"bbmc"), L"Developer Edition");
    EXPECT_EQ(Field(L"bz"), L"查询数据库管理系统不成功 ");
}

// A remark already in bz is kept. The two new remarks follow it in query order, version before
// edition, each ending in a space.
TEST_F(InterrogationTest, BothQueriesFailingGiveBothRemarksInOrder) {
    table->Edit();
    table->FieldByName(L"bz")->SetAsString(L"查询端口号不成功 ");
    table->Post();
    db.servers[L"PC1"].versionFails = true;
    db.servers[L"PC1"].editionFails = true;
    app::InterrogateServer(db, *table);
    EXPECT_EQ(Field(L"bz"),
              L"查询端口号不成功 查询数据库管理系统不成功 查询版本名称与补丁名称不成功 ");
}

// Queries that return zero rows write no field and add no remark.
TEST_F(InterrogationTest, EmptyResultsChangeNothing) {
    db.servers[L"PC1"].versionRows.clear();
    db.servers[L"PC1"].editionRows.clear();
    app::InterrogateServer(db, *table);
    EXPECT_EQ(Field(L"sjkglxt"), L"");
    EXPECT_EQ(Field(L"bbmc"), L"");
    EXPECT_EQ(Field(L"bz"), L"");
}

// No script exists for PC1, so Connect throws. The exception leaves InterrogateServer, the log
// ends at connect with no query opened, and bz gets no remark.
TEST_F(InterrogationTest, AFailureToConnectEscapesAndNoQueryRuns) {
    EXPECT_THROW(app::InterrogateServer(db, *table), std::exception);
    EXPECT_EQ(db.log.back(), L"connect");
    EXPECT_EQ(Field(L"bz"), L"");
}

TEST(FactTexts, YearsLevelsMissingValuesCutsAndTheMsdeMark) {
    using app::SetupFacts;
    const std::wstring longEdition(300, L'e');
    const std::wstring longBuild(120, L'9');
    struct Case {
        SetupFacts facts;
        std::wstring sjkglxt, bbmc, bdmc;
    };
    // Level 0 reads RTM and level n reads SPn; no level leaves bdmc empty and drops the
    // parenthesis. The year comes from the build's major version, and 10.50 and 10.53 give 2008
    // R2. A major that is unknown, malformed or too large still names the product but gives no
    // year. An empty build gives an empty banner even when a level is set, and both banner and
    // edition are cut to 100 characters.
    const Case cases[] = {
        {{L"16.0.4135.4", L"Developer Edition", 0u},
         L"Microsoft SQL Server 2022 (RTM) - 16.0.4135.4",
         L"Developer Edition",
         L"RTM"},
        {{L"15.0.2000.5", L"Express Edition", std::nullopt},
         L"Microsoft SQL Server 2019 - 15.0.2000.5",
         L"Express Edition",
         L""},
        {{L"9.00.5000.00", L"Standard Edition", 4u},
         L"Microsoft SQL Server 2005 (SP4) - 9.00.5000.00",
         L"Standard Edition",
         L"SP4"},
        {{L"10.0.6000.29", L"", 3u},
         L"Microsoft SQL Server 2008 (SP3) - 10.0.6000.29",
         L"",
         L"SP3"},
        {{L"10.50.1600.1", L"", std::nullopt},
         L"Microsoft SQL Server 2008 R2 - 10.50.1600.1",
         L"",
         L""},
        {{L"10.53.6000.34", L"", 3u},
         L"Microsoft SQL Server 2008 R2 (SP3) - 10.53.6000.34",
         L"",
         L"SP3"},
        {{L"10", L"", std::nullopt}, L"Microsoft SQL Server 2008 - 10", L"", L""},
        {{L"11.0.7001.0", L"", std::nullopt}, L"Microsoft SQL Server 2012 - 11.0.7001.0", L"", L""},
        {{L"12.0.6024.0", L"", std::nullopt}, L"Microsoft SQL Server 2014 - 12.0.6024.0", L"", L""},
        {{L"13.0.7000.253", L"", std::nullopt},
         L"Microsoft SQL Server 2016 - 13.0.7000.253",
         L"",
         L""},
        {{L"14.0.3456.2", L"", std::nullopt}, L"Microsoft SQL Server 2017 - 14.0.3456.2", L"", L""},
        {{L"17.0.1000.7", L"", std::nullopt}, L"Microsoft SQL Server 2025 - 17.0.1000.7", L"", L""},
        // Builds without a known year still name the product.
        {{L"abc", L"", std::nullopt}, L"Microsoft SQL Server - abc", L"", L""},
        {{L"8.00.2039", L"", 4u}, L"Microsoft SQL Server (SP4) - 8.00.2039", L"", L"SP4"},
        {{L"18.0.1.1", L"", std::nullopt}, L"Microsoft SQL Server - 18.0.1.1", L"", L""},
        {{L".16", L"", std::nullopt}, L"Microsoft SQL Server - .16", L"", L""},
        {{L"99999999999.0", L"", std::nullopt}, L"Microsoft SQL Server - 99999999999.0", L"", L""},
        // A level or an edition alone fills its own cell, never the banner.
        {{L"", L"Enterprise Edition", 2u}, L"", L"Enterprise Edition", L"SP2"},
        {{L"", L"", 4000000000u}, L"", L"", L"SP4000000000"},
        {{}, L"", L"", L""},
        // The MSDE mark as for a server's answer: case-sensitive, after the cut.
        {{L"", L"Desktop Engine", std::nullopt}, L"", L"Desktop Engine(MSDE)", L""},
        {{L"", L"desktop engine", std::nullopt}, L"", L"desktop engine", L""},
        {{L"", L"Desktop" + longEdition, std::nullopt},
         L"",
         (L"Desktop" + longEdition).substr(0, 100),
         L""},
        {{L"", longEdition, std::nullopt}, L"", longEdition.substr(0, 100), L""},
        {{longBuild, L"", 1u},
         (L"Microsoft SQL Server (SP1) - " + longBuild).substr(0, 100),
         L"",
         L"SP1"},
    };
    for (const Case& c : cases) {
        // The index is the element's distance from the start of the array, so a failing
        // expectation names its case.
        SCOPED_TRACE(testing::Message() << "case " << (&c - cases));
        const app::FactTexts texts = app::FactTextsFor(c.facts);
        EXPECT_EQ(texts.sjkglxt, c.sjkglxt);
        EXPECT_EQ(texts.bbmc, c.bbmc);
        EXPECT_EQ(texts.bdmc, c.bdmc);
    }
}

// An address without a backslash, including an empty one, maps to the default service. Otherwise
// the instance name after the backslash is trimmed of spaces and prefixed with MSSQL$, even when
// that name is MSSQLSERVER.
TEST(EngineService, DefaultAndNamedInstances) {
    EXPECT_EQ(app::EngineServiceName(L"PC1"), L"MSSQLSERVER");
    EXPECT_EQ(app::EngineServiceName(L"PC1\\SQLEXPRESS"), L"MSSQL$SQLEXPRESS");
    EXPECT_EQ(app::EngineServiceName(L"PC1\\ SQL2022 "), L"MSSQL$SQL2022");
    EXPECT_EQ(app::EngineServiceName(L"PC1\\MSSQLSERVER"), L"MSSQL$MSSQLSERVER");
    EXPECT_EQ(app::EngineServiceName(L""), L"MSSQLSERVER");
}

} // namespace
