// The routines that read the session: user, user id, company and its name,
// and the server's clock.
#include "dbutil/U_Global_Library.h"
#include "tests/dbutil/DbutilDatabase.h"

#include <gtest/gtest.h>

namespace {

using SessionRoutines = dbutil::test::DbutilDatabase;

// The expected values are read through SQL on the same session, so the test holds for whichever
// user the fixture logs in.
TEST_F(SessionRoutines, UserAndUserIdComeFromTheSession) {
    EXPECT_EQ(RetornaUsuario(), std::get<std::string>(value("SELECT USER FROM DUAL")));
    EXPECT_FALSE(RetornaUsuario().empty());
    EXPECT_EQ(RetornaCodigoUsuario(), std::get<std::int64_t>(value("SELECT UID FROM DUAL")));
}

TEST_F(SessionRoutines, CurrentCompanyIsTheOneTheSessionSelected) {
    exec("BEGIN ORVEX.PKG_ORVEX.SET_EMPRESA(2); END;");
    EXPECT_EQ(RetornaEmpresaAtual(), db::Value(std::int64_t(2)));
}

// The accented letters must be raised as well, which a byte-wise ASCII conversion would miss. A
// code without a row gives an empty name, while zero and negative codes stand for all companies.
TEST_F(SessionRoutines, CompanyNameIsUpperCaseAndAllCompaniesNeedNoRead) {
    exec("INSERT INTO ORVEX_FIS.EMPRESA (CODIGO_EMPRESA, RAZAO_SOCIAL) VALUES (7, 'Frigorífico São João')");
    EXPECT_EQ(RetornaNomeEmpresa(7), "FRIGORÍFICO SÃO JOÃO");
    EXPECT_EQ(RetornaNomeEmpresa(8), "");
    // Drops the statements recorded so far, so the list checked below covers only the two
    // "<Todas>" calls.
    session->statements.clear();
    EXPECT_EQ(RetornaNomeEmpresa(0), "<Todas>");
    EXPECT_EQ(RetornaNomeEmpresa(-1), "<Todas>");
    EXPECT_TRUE(statements().empty());
}

TEST_F(SessionRoutines, ServerDateIsTheDatabaseClock) {
    double sysdate = std::get<db::DateTime>(value("SELECT SYSDATE FROM DUAL")).days;
    // Day numbers count whole days, so 1/86400 is one second. The five seconds allow for the clock
    // moving on between the two reads.
    EXPECT_NEAR(RetornaDataServidor().days, sysdate, 1.0 / 86400 * 5);
}

}  // namespace
