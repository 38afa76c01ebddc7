// Package calls through the session, as the library writes them.
#include "tests/erp/ErpDatabase.h"

#include "platform/db/Convert.h"

namespace erp::test {
namespace {

using ErpPackages = ErpDatabase;

TEST_F(ErpPackages, CompanyOfTheSession) {
    EXPECT_TRUE(db::isNull(value("select ORVEX.PKG_ORVEX.Get_Empresa EMPRESA from dual")));
    // Bound as the double 3.0 but read back below as the integer 3.
    run("BEGIN ORVEX.PKG_ORVEX.SET_EMPRESA(:empresa); END;", {{"empresa", 3.0}});
    EXPECT_EQ(value("select ORVEX.PKG_ORVEX.Get_Empresa EMPRESA from dual"), num(3));

    // The path names a shared in-memory database, so this second session sees the same tables. The
    // selected company belongs to a session and is therefore still null here.
    auto other = open(path);
    EXPECT_TRUE(db::isNull(value(*other, "select ORVEX.PKG_ORVEX.Get_Empresa EMPRESA from dual")));

    EXPECT_EQ(errorOf("BEGIN ORVEX.PKG_ORVEX.SET_EMPRESA(:empresa); END;", {{"empresa", db::Value{}}}),
              "ORA-20001: Empresa não informada!");
    // The refused null has not cleared the company set before.
    EXPECT_EQ(value("select ORVEX.PKG_ORVEX.Get_Empresa EMPRESA from dual"), num(3));
}

// The package function is called without parentheses inside a WHERE clause, as Oracle allows, and
// must yield the company of the session running the query. With company 2 selected, only 'Dois' is
// left of the two rows.
TEST_F(ErpPackages, CompanyFiltersRowsInSql) {
    run("INSERT INTO ORVEX_FIS.EMPRESA (CODIGO_EMPRESA, RAZAO_SOCIAL) VALUES (1, 'Um')");
    run("INSERT INTO ORVEX_FIS.EMPRESA (CODIGO_EMPRESA, RAZAO_SOCIAL) VALUES (2, 'Dois')");
    run("BEGIN ORVEX.PKG_ORVEX.SET_EMPRESA(:empresa); END;", {{"empresa", num(2)}});
    EXPECT_EQ(value("SELECT RAZAO_SOCIAL FROM ORVEX_FIS.EMPRESA WHERE CODIGO_EMPRESA = ORVEX.PKG_ORVEX.GET_EMPRESA"),
              db::Value(std::string("Dois")));
}

// The result is a number, not text. Its 14 digits stay exact in a double, which holds whole
// numbers up to about 9.0e15. A text without digits gives null rather than 0.
TEST_F(ErpPackages, DigitsOfATextAndTheSessionContext) {
    EXPECT_EQ(value("select orvex.so_numero(:v) from dual", {{"v", std::string("12.345.678/0001-90")}}),
              db::Value(12345678000190.0));
    EXPECT_TRUE(db::isNull(value("select orvex.so_numero('ISENTO') from dual")));
    // The SQL is split inside its quoted labels: the blank that ends one C++ piece belongs to the
    // label opening the next, as in ' DB:'. Trimming those blanks would break the label checks
    // below.
    const db::Value info = value(
        "SELECT 'SR:'||SYS_CONTEXT('USERENV', 'SERVER_HOST')||' CL:'||SYS_CONTEXT('USERENV', 'HOST')||' "
        "DB:'||SYS_CONTEXT('USERENV', 'DB_NAME')||' U:'||SYS_CONTEXT('USERENV', 'OS_USER')||' "
        "UC:'||SYS_CONTEXT('USERENV', 'SESSION_USER') INFO FROM DUAL");
    const std::string text = db::toText(info);
    EXPECT_EQ(text.rfind("SR:", 0), 0u) << text;
    for (const char* label : {" CL:", " DB:", " U:", " UC:"}) EXPECT_NE(text.find(label), std::string::npos) << text;
    // An unknown context parameter must raise an error, not return null.
    EXPECT_NE(errorOf("select sys_context('USERENV', 'PASSWORD') from dual").find("ORA-02003"), std::string::npos);
}

// The insert names no date, so the table itself must supply it. Subtracting 1 from sysdate goes
// back one day.
TEST_F(ErpPackages, RegistryCacheRowsAreDatedOnInsert) {
    run("insert into ORVEX.CACHE_CADASTRO(cnpj, uf, xml) values ('1', 'SP', 'x')");
    EXPECT_EQ(value("select count(1) from ORVEX.CACHE_CADASTRO where data >= sysdate - 1"), num(1));
}

// Rows are granted as permissions but read back as denials, so the figures are inverted: granting
// 1, 0, 1 reads as 0, 1, 0.
class ErpRights : public ErpDatabase {
protected:
    void grant(const std::string& user, std::int64_t programa, int inserir, int alterar, int excluir) {
        run("INSERT INTO ORVEX.PERMISSAO_PROGRAMA (USERNAME, PROGRAMA, INSERIR, ALTERAR, EXCLUIR) "
            "VALUES (:U, :P, :I, :A, :E)",
            {{"U", user}, {"P", num(programa)}, {"I", num(inserir)}, {"A", num(alterar)}, {"E", num(excluir)}});
    }
    // The order is insert, update, delete. NVL turns null into 0, which means allowed, so a test
    // that expects a denial needs the package to return 1 itself.
    std::vector<db::Value> rights() {
        auto rs =
            run("SELECT NVL(orvex.pkg_orvex.get_NO_INSERT,0) NO_INSERT, NVL(orvex.pkg_orvex.get_NO_UPDATE,0) "
                "NO_UPDATE, NVL(orvex.pkg_orvex.get_NO_DELETE,0) NO_DELETE from DUAL");
        return rs.rows.at(0);
    }
    std::string user() { return std::get<std::string>(value("SELECT USER FROM DUAL")); }
};

// The session's user has rows for programs 4232 and 270 only. Program 271 has a row of another
// user, which must count for as little as having no row, as with 9999.
TEST_F(ErpRights, FollowTheUsersRowForTheSessionsProgram) {
    grant(user(), 4232, 1, 0, 1);
    grant(user(), 270, 0, 1, 0);
    grant("OUTRO_USUARIO", 271, 1, 1, 1);

    struct Case {
        std::int64_t programa;
        std::vector<db::Value> expected;
    };
    const Case cases[] = {
        {4232, {num(0), num(1), num(0)}},
        {270, {num(1), num(0), num(1)}},
        {271, {num(1), num(1), num(1)}},  // only another user holds rights there
        {9999, {num(1), num(1), num(1)}},  // no row at all
    };
    for (const auto& c : cases) {
        // All cases share one session, so each selection must replace the previous program and its
        // rights.
        run("BEGIN ORVEX.PKG_ORVEX.SET_PROGRAMA(:programa); END;", {{"programa", num(c.programa)}});
        EXPECT_EQ(value("select ORVEX.PKG_ORVEX.GET_PROGRAMA from dual"), num(c.programa));
        EXPECT_EQ(rights(), c.expected) << "program " << c.programa;
    }
}

// Both sessions select the same program, and only ANA has a row for it. She may update, while the
// fixture's own user is denied.
TEST_F(ErpRights, BelongToTheLoggedInUser) {
    // The user has to exist before openEmbedded can log in with this name and password.
    oracle::createUser(*session, "ANA", "segredo");
    grant("ANA", 4232, 1, 1, 1);
    auto ana = oracle::openEmbedded({path, "ANA", "segredo"});
    EXPECT_EQ(value(*ana, "SELECT USER FROM DUAL"), db::Value(std::string("ANA")));
    run(*ana, "BEGIN ORVEX.PKG_ORVEX.SET_PROGRAMA(4232); END;");
    EXPECT_EQ(value(*ana, "SELECT orvex.pkg_orvex.get_NO_UPDATE FROM DUAL"), num(0));

    run("BEGIN ORVEX.PKG_ORVEX.SET_PROGRAMA(4232); END;");
    EXPECT_EQ(value("SELECT orvex.pkg_orvex.get_NO_UPDATE FROM DUAL"), num(1));
}

// The user's row grants everything, yet without a selected program there is nothing to match it
// with, so all three actions are denied.
TEST_F(ErpRights, NoneBeforeAProgramIsSelected) {
    grant(user(), 4232, 1, 1, 1);
    EXPECT_EQ(rights(), (std::vector<db::Value>{num(1), num(1), num(1)}));
}

// Covers the way through SQL to the wording. The raw text is bound as a parameter, so line breaks
// and quotes in it need no escaping.
TEST_F(ErpPackages, ErrorWordingForTheErrorWindow) {
    struct Case {
        std::string raw;
        std::string wording;
    };
    const Case cases[] = {
        {"ORA-20001: Pedido sem itens!\nORA-06512: at line 1", "Pedido sem itens!"},
        {"ORA-00001: unique constraint (ORVEX_VEN.PK_ROMANEIO) violated",
         "Registro já cadastrado. Verifique os dados informados!"},
        {"Falha inesperada", "Falha inesperada"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(value("select orvex.pkg_erro.mensagem_erro(:1) mensagem from dual", {{"1", c.raw}}),
                  db::Value(c.wording))
            << c.raw;
}

TEST_F(ErpPackages, ApplicationErrorOfTheDatabaseReachesTheCallerAsOracleWouldRaiseIt) {
    // The wording of a raised application error is the text after its code.
    const std::string raised = errorOf("BEGIN ORVEX.PKG_ORVEX.SET_EMPRESA(:empresa); END;", {{"empresa", db::Value{}}});
    // Searching backwards from position 0 can match only at the start, so this is a prefix test.
    // The code must come first, because the wording lookup below removes it.
    EXPECT_EQ(raised.rfind("ORA-20001: ", 0), 0u) << raised;
    EXPECT_EQ(value("select orvex.pkg_erro.mensagem_erro(:1) mensagem from dual", {{"1", raised}}),
              db::Value(std::string("Empresa não informada!")));
}

// The second session is opened while the mode is on in the first and must still read 0, so one
// session's replication leaves the others' writes unaffected.
TEST_F(ErpPackages, ReplicationModeAroundReplicatedWrites) {
    auto mode = [&] { return value("SELECT ORVEX.PKG_RPL.GET_REPLICATION_MODE FROM DUAL"); };
    EXPECT_EQ(mode(), num(0));
    run("BEGIN ORVEX.PKG_RPL.ENABLE_REPLICATION_MODE; END;");
    EXPECT_EQ(mode(), num(1));
    auto other = open(path);
    EXPECT_EQ(value(*other, "SELECT ORVEX.PKG_RPL.GET_REPLICATION_MODE FROM DUAL"), num(0));
    run("BEGIN ORVEX.PKG_RPL.DISABLE_REPLICATION_MODE; END;");
    EXPECT_EQ(mode(), num(0));
}

TEST_F(ErpPackages, NlsParametersAreAccepted) { EXPECT_NO_THROW(run("BEGIN ORVEX.SET_NLS_PARAMETERS; END;")); }

// The accounting posting keeps its inconsistencies while its transaction is
// rolled back; the error window then records, lists and resets them.
TEST_F(ErpPackages, AccountingInconsistenciesSurviveTheFailedPostingAndAreWrittenOnce) {
    const std::string registra =
        "BEGIN ORVEX_FIS.PKG_INCONSISTENCIA_CONTABIL.REGISTRA_INCONSISTENCIA(:E, :D, :C, :S, :N, :T); END;";
    session->startTransaction();
    // Two different keys, so two rows are expected after the write.
    for (const char* chave : {"NF 10", "NF 11"})
        run(registra, {{"E", num(1)},
                       {"D", db::DateTime{46000}},
                       {"C", std::string(chave)},
                       {"S", std::string("NFS")},
                       {"N", std::string("10")},
                       {"T", std::string("Conta inexistente")}});
    // The rollback comes before anything is written. Had the registration been a plain insert, its
    // rows would be gone now and the write below would find none.
    session->rollback();

    // The blanks before the package name keep it apart from BEGIN, as the pieces are joined
    // without a separator.
    const std::string grava =
        std::string("BEGIN") + "  ORVEX_FIS.PKG_INCONSISTENCIA_CONTABIL.grava_inconsistencia;" + "END;";
    run(grava);
    auto rs =
        run("select i.*, substr(i.descricao_erro, 1, 250) descricao "
            "from orvex_fis.inconsistencia_contabilizacao i order by i.data, i.especie");
    ASSERT_EQ(rs.rows.size(), 2u);

    // The first write used up the pending entries, so repeating it adds nothing and the count
    // stays at 2.
    run(grava);
    EXPECT_EQ(value("SELECT COUNT(*) FROM ORVEX_FIS.INCONSISTENCIA_CONTABILIZACAO"), num(2));

    // Two places are emptied: the entries still pending in the package and the rows already
    // written. DELETE without FROM is valid Oracle syntax.
    run(std::string("BEGIN") + "  ORVEX_FIS.PKG_INCONSISTENCIA_CONTABIL.zera_inconsistencia;" +
        "  DELETE ORVEX_FIS.INCONSISTENCIA_CONTABILIZACAO;" + "END;");
    EXPECT_EQ(value("SELECT COUNT(*) FROM ORVEX_FIS.INCONSISTENCIA_CONTABILIZACAO"), num(0));
}

// Two users' errors at the same time: each session lists and clears its own.
TEST_F(ErpPackages, AccountingInconsistenciesArePerSession) {
    auto other = open(path);
    run("BEGIN ORVEX_FIS.PKG_INCONSISTENCIA_CONTABIL.REGISTRA_INCONSISTENCIA(1, NULL, 'K', 'E', 'D', 'T'); END;");
    run("BEGIN ORVEX_FIS.PKG_INCONSISTENCIA_CONTABIL.GRAVA_INCONSISTENCIA; END;");
    const std::string count = "SELECT COUNT(*) FROM ORVEX_FIS.INCONSISTENCIA_CONTABILIZACAO";
    // Written rows are private as well: the other session counts none, although both work on the
    // same database.
    EXPECT_EQ(value(*other, count), num(0));
    run(*other, "BEGIN ORVEX_FIS.PKG_INCONSISTENCIA_CONTABIL.GRAVA_INCONSISTENCIA; END;");
    // The DELETE has no condition, yet it may clear only this session's rows, so the first session
    // still counts its one row.
    run(*other, "BEGIN  DELETE ORVEX_FIS.INCONSISTENCIA_CONTABILIZACAO;END;");
    EXPECT_EQ(value(count), num(1));
}

TEST_F(ErpPackages, ResetForgetsUnwrittenInconsistencies) {
    run("BEGIN ORVEX_FIS.PKG_INCONSISTENCIA_CONTABIL.REGISTRA_INCONSISTENCIA(1, NULL, 'K', 'E', 'D', 'T'); END;");
    run("BEGIN ORVEX_FIS.PKG_INCONSISTENCIA_CONTABIL.ZERA_INCONSISTENCIA; END;");
    // Without this write the count would be 0 in any case. It shows that the reset emptied the
    // pending entries.
    run("BEGIN ORVEX_FIS.PKG_INCONSISTENCIA_CONTABIL.GRAVA_INCONSISTENCIA; END;");
    EXPECT_EQ(value("SELECT COUNT(*) FROM ORVEX_FIS.INCONSISTENCIA_CONTABILIZACAO"), num(0));
}

}  // namespace
}  // namespace erp::test
