// PL/SQL blocks and package routines dispatched to the routine registry.
#include "tests/platform/oracle/OracleFixture.h"

#include "platform/oracle/Routines.h"

namespace {

using V = db::Value;

// Blocks and queries name a routine, and the registry passes the call to a lambda, which reads its
// arguments from c.args, keeps package variables in c.state and runs SQL through c.session.
class Blocks : public OracleFixture {
protected:
    // Runs once, before the first test's SetUp, so the routines are registered before any session
    // of this suite opens. The lambdas capture nothing; what they remember lives in the call's
    // state.
    static void SetUpTestSuite() {
        oracle::registerRoutine("ORVEX.PKG_ORVEX.SET_EMPRESA", [](oracle::RoutineCall& c) {
            c.state["EMPRESA"] = c.args.at(0);
            return V{};
        });
        oracle::registerRoutine("ORVEX.PKG_ORVEX.GET_EMPRESA",
                                [](oracle::RoutineCall& c) { return c.state["EMPRESA"]; });
        // The name is registered in mixed case here and in upper case elsewhere, while the tests
        // call GET_EMPRESA as Get_Empresa: lookup has to ignore case.
        oracle::registerRoutine("orvex.pkg_orvex.get_NO_INSERT",
                                [](oracle::RoutineCall&) { return V{std::int64_t(1)}; });
        oracle::registerRoutine("ORVEX.SET_NLS_PARAMETERS", [](oracle::RoutineCall&) { return V{}; });
        oracle::registerRoutine("ORVEX.PERMISSAO_EMPRESA", [](oracle::RoutineCall& c) {
            // std::get throws when the argument holds another type, so callers must pass an
            // integer.
            return V{std::int64_t(std::get<std::int64_t>(c.args.at(0)) == 1 ? 1 : 0)};
        });
        // A null result means the order is valid; any text is the error message, which the calling
        // block tests with IS NOT NULL.
        oracle::registerRoutine("ORVEX_VEN.PKG_PEDIDO.VALIDAR_PEDIDO", [](oracle::RoutineCall& c) {
            return std::get<std::int64_t>(c.args.at(0)) == 1 ? V{} : V{std::string("Pedido sem itens")};
        });
        oracle::registerRoutine("ORVEX_VEN.PKG_PEDIDO.CONTA", [](oracle::RoutineCall& c) {
            // execute may write OUT values back into its vector, so even a statement without
            // parameters needs a named one.
            std::vector<db::BoundParam> none;
            auto rs = c.session.execute("SELECT COUNT(*) FROM ORVEX_VEN.ROMANEIO", none);
            // Overwriting the argument is how the count gets back to the caller's :N.
            c.args.at(0) = rs.rows[0][0];  // OUT argument
            return V{};
        });
        oracle::registerRoutine("ORVEX.PKG_RPL.ENABLE_REPLICATION_MODE", [](oracle::RoutineCall& c) {
            c.state["RPL"] = std::int64_t(1);
            return V{};
        });
        oracle::registerRoutine("ORVEX.PKG_RPL.DISABLE_REPLICATION_MODE", [](oracle::RoutineCall& c) {
            c.state["RPL"] = std::int64_t(0);
            return V{};
        });
        oracle::registerRoutine("ORVEX.PKG_RPL.MODE", [](oracle::RoutineCall& c) { return c.state["RPL"]; });
        // The body only throws, so the return type is spelled out; otherwise it would be deduced
        // as void and not fit a routine that returns a value.
        oracle::registerRoutine("ORVEX.PKG_FALHA.RECUSA", [](oracle::RoutineCall&) -> V {
            throw oracle::applicationError(-20001, "Operação recusada");
        });
        // A table function: the loads of a company from a weight on, with a number it was given.
        oracle::TableRoutine linhas;
        linhas.argCount = 3;
        // The names pair by position with the values pushed for each row below, so both lists must
        // keep the same order and length.
        linhas.columns = {"SEQUENCIAL_ROMANEIO", "PESO", "MARCA"};
        linhas.rows = [](oracle::RoutineCall& c) {
            // A null company is refused outright; in the query, CODIGO_EMPRESA = NULL would match
            // nothing and look like an empty result.
            if (db::isNull(c.args.at(0))) throw oracle::applicationError(-20002, "Empresa não informada");
            std::vector<db::BoundParam> params{{"EMPRESA", c.args.at(0)}, {"PESO", c.args.at(1)}};
            auto rs = c.session.execute(
                "SELECT SEQUENCIAL_ROMANEIO, PESO FROM ORVEX_VEN.ROMANEIO WHERE CODIGO_EMPRESA = :EMPRESA"
                " AND PESO >= :PESO",
                params);
            std::vector<std::vector<V>> out;
            // The third argument is repeated on every row, which lets a test see which call a row
            // came from.
            for (auto& row : rs.rows) out.push_back({row[0], row[1], c.args.at(2)});
            return out;
        };
        oracle::registerTableRoutine("ORVEX_VEN.PKG_CARGA.ROMANEIOS_PESO", linhas);
    }
};

TEST_F(Blocks, CallsRoutinesWithParametersAndPackageState) {
    run("BEGIN ORVEX.SET_NLS_PARAMETERS; END;");
    run("BEGIN ORVEX.PKG_ORVEX.SET_EMPRESA(:empresa); END;", {{"empresa", std::int64_t(3)}});
    // The value was set by an earlier, separate block, so package state must last for the session
    // and be visible to plain queries too.
    EXPECT_EQ(first("select ORVEX.PKG_ORVEX.Get_Empresa EMPRESA from dual"), V{std::int64_t(3)});
    auto rs = run("SELECT NVL(orvex.pkg_orvex.get_NO_INSERT,0) NO_INSERT from DUAL");
    EXPECT_EQ(rs.columns[0].name, "NO_INSERT");
    EXPECT_EQ(rs.rows[0][0], V{std::int64_t(1)});
}

// With weights 1500.5 and 800, a limit of 100 keeps both loads and a limit of 1000 keeps only the
// first. In the call that takes R.PESO and R.OBS, load 1 finds itself and load 2 finds both, so
// the count is 3, the same as the correlated sum it is compared with.
TEST_F(Blocks, TableFunctionsGiveRowsForTheirArguments) {
    // The new session is opened before the assignment releases the old one, so the in-memory
    // database keeps a connection and its rows survive.
    s = oracle::openOwner(uri);  // a session opened once the function is registered
    auto rs =
        run("SELECT T.SEQUENCIAL_ROMANEIO, T.PESO, T.MARCA FROM TABLE(ORVEX_VEN.PKG_CARGA.ROMANEIOS_PESO(:EMPRESA, 100,"
            " 'x')) T ORDER BY T.SEQUENCIAL_ROMANEIO",
            {{"EMPRESA", std::int64_t(1)}});
    ASSERT_EQ(rs.rows.size(), 2u);
    EXPECT_EQ(rs.columns.size(), 3u);
    EXPECT_EQ(rs.rows[0][0], V{std::int64_t(1)});
    EXPECT_EQ(rs.rows[1][2], V{std::string("x")});
    EXPECT_EQ(first("SELECT COUNT(*) FROM TABLE(ORVEX_VEN.PKG_CARGA.ROMANEIOS_PESO(1, 1000, NULL))"),
              V{std::int64_t(1)});
    // Joined to a table, and its failure raised as the routine raised it.
    EXPECT_EQ(first("SELECT R.OBS FROM ORVEX_VEN.ROMANEIO R, TABLE(ORVEX_VEN.PKG_CARGA.ROMANEIOS_PESO(1, 1000, 0)) T"
                    " WHERE R.SEQUENCIAL_ROMANEIO = T.SEQUENCIAL_ROMANEIO"),
              V{std::string("Primeira")});
    // Its arguments may be columns of the tables before it: one call per row.
    EXPECT_EQ(first("SELECT COUNT(*) FROM ORVEX_VEN.ROMANEIO R, TABLE(ORVEX_VEN.PKG_CARGA.ROMANEIOS_PESO(1, R.PESO,"
                    " R.OBS)) T WHERE T.MARCA = R.OBS"),
              first("SELECT SUM((SELECT COUNT(*) FROM ORVEX_VEN.ROMANEIO X WHERE X.CODIGO_EMPRESA = 1"
                    " AND X.PESO >= R.PESO)) FROM ORVEX_VEN.ROMANEIO R"));
    try {
        run("SELECT * FROM TABLE(ORVEX_VEN.PKG_CARGA.ROMANEIOS_PESO(NULL, 0, 0))");
        ADD_FAILURE() << "the routine's failure must reach the caller";
    } catch (const db::DatabaseError& e) {
        // The whole text is compared, so the routine's own code and message must arrive unchanged
        // through the table query.
        EXPECT_EQ(std::string(e.what()), "ORA-20002: Empresa não informada");
    }
}

TEST_F(Blocks, PackageFunctionsRunInsideWhereClauses) {
    run("CREATE TABLE ORVEX_FIS.EMPRESA (CODIGO_EMPRESA NUMBER(4), RAZAO_SOCIAL VARCHAR2(60))");
    run("INSERT INTO ORVEX_FIS.EMPRESA VALUES (1, 'Um')");
    run("INSERT INTO ORVEX_FIS.EMPRESA VALUES (2, 'Dois')");
    auto rs =
        run("SELECT '(' || to_char(empresa.codigo_empresa, '09') || ') ' || empresa.razao_social razao_social "
            "FROM orvex_fis.empresa WHERE ORVEX.PERMISSAO_EMPRESA(empresa.codigo_empresa) = 1");
    ASSERT_EQ(rs.rows.size(), 1u);
    // TO_CHAR with '09' keeps a leading blank for the sign, so 1 becomes " 01". Company 2 is
    // filtered out because the permission function returns 0 for it.
    EXPECT_EQ(rs.rows[0][0], V{std::string("( 01) Um")});
}

TEST_F(Blocks, AssignmentsOutArgumentsAndDmlRunInOrder) {
    // N comes first in the vector although the block uses :ID first: parameters are matched by
    // name, and p[0] is still N afterwards.
    std::vector<db::BoundParam> p{{"N", V{}}, {"ID", std::int64_t(1)}};
    s->execute(
        "BEGIN\n"
        "  ORVEX.PKG_RPL.ENABLE_REPLICATION_MODE;\n"
        "  UPDATE ORVEX_VEN.ROMANEIO SET OBS = 'rpl' WHERE SEQUENCIAL_ROMANEIO = :ID;\n"
        "  ORVEX_VEN.PKG_PEDIDO.CONTA(:N);\n"
        "  ORVEX.PKG_RPL.DISABLE_REPLICATION_MODE;\n"
        "END;",
        p);
    EXPECT_EQ(p[0].value, V{std::int64_t(2)});
    EXPECT_EQ(first("SELECT OBS FROM ORVEX_VEN.ROMANEIO WHERE SEQUENCIAL_ROMANEIO = 1"), V{std::string("rpl")});
    std::vector<db::BoundParam> q{{"X", V{}}};
    s->execute("BEGIN :X := ORVEX.PKG_ORVEX.GET_EMPRESA; END;", q);
    // Nothing in this session has set the company, so the result is null. A value left by another
    // test would show up here if package state outlived its session.
    EXPECT_EQ(q[0].value, V{});
}

TEST_F(Blocks, DeclaredVariablesIfAndApplicationErrors) {
    // The same parameter feeds the check and the UPDATE, so its one value has to serve both
    // places. The error is raised before the UPDATE, so a refused order changes nothing.
    const std::string block =
        "DECLARE\n"
        "  V_ERRO VARCHAR2(250);\n"
        "BEGIN\n"
        "  V_ERRO := ORVEX_VEN.PKG_PEDIDO.VALIDAR_PEDIDO(:SEQUENCIAL_PEDIDO);\n"
        "  IF V_ERRO IS NOT NULL THEN\n"
        "    RAISE_APPLICATION_ERROR(-20001, V_ERRO);\n"
        "  END IF;\n"
        "  UPDATE ORVEX_VEN.ROMANEIO SET OBS = 'fechado' WHERE SEQUENCIAL_ROMANEIO = :SEQUENCIAL_PEDIDO;\n"
        "  COMMIT;\n"
        "END;";
    // Order 1 validates to null, so the IF is skipped and the block goes on to its UPDATE and
    // COMMIT.
    run(block, {{"SEQUENCIAL_PEDIDO", std::int64_t(1)}});
    EXPECT_EQ(first("SELECT OBS FROM ORVEX_VEN.ROMANEIO WHERE SEQUENCIAL_ROMANEIO = 1"), V{std::string("fechado")});
    try {
        run(block, {{"SEQUENCIAL_PEDIDO", std::int64_t(2)}});
        FAIL();
    } catch (const db::DatabaseError& e) {
        EXPECT_EQ(e.code(), -20001);
        EXPECT_STREQ(e.what(), "ORA-20001: Pedido sem itens");
    }
    // Still the fixture's text: the raise for order 2 came before the UPDATE.
    EXPECT_EQ(first("SELECT OBS FROM ORVEX_VEN.ROMANEIO WHERE SEQUENCIAL_ROMANEIO = 2"), V{std::string("segunda")});
}

// The UPDATE succeeds before RECUSA throws. The handler then resets the mode and raises the same
// error again, which must reach the caller and undo the block's changes.
TEST_F(Blocks, FailingBlockIsUndoneAfterItsHandlerRaisesAgain) {
    const std::string block =
        "BEGIN\n"
        "  ORVEX.PKG_RPL.ENABLE_REPLICATION_MODE;\n"
        "  UPDATE ORVEX_VEN.ROMANEIO SET OBS = 'alterado';\n"
        "  ORVEX.PKG_FALHA.RECUSA;\n"
        "  ORVEX.PKG_RPL.DISABLE_REPLICATION_MODE;\n"
        "EXCEPTION\n"
        "  WHEN OTHERS THEN\n"
        "    ORVEX.PKG_RPL.DISABLE_REPLICATION_MODE;\n"
        "    RAISE;\n"
        "END;";
    try {
        run(block);
        FAIL();
    } catch (const db::DatabaseError& e) {
        EXPECT_EQ(e.code(), -20001);
        EXPECT_STREQ(e.what(), "ORA-20001: Operação recusada");
    }
    EXPECT_EQ(first("SELECT COUNT(*) FROM ORVEX_VEN.ROMANEIO WHERE OBS = 'alterado'"), V{std::int64_t(0)});
    // ENABLE set the mode to 1, so 0 shows that the handler ran. Package state is not part of the
    // undone work, or this reset would be lost as well.
    EXPECT_EQ(first("SELECT ORVEX.PKG_RPL.MODE FROM DUAL"), V{std::int64_t(0)});
}

// The first run finds no load 5, so SQL%NOTFOUND leads to the INSERT; the second run updates that
// same row. The count is therefore 3, the fixture's two loads and one new.
TEST_F(Blocks, UpdateElseInsertAndLoops) {
    const std::string block =
        "BEGIN\n"
        "  UPDATE ORVEX_VEN.ROMANEIO SET OBS = :OBS WHERE SEQUENCIAL_ROMANEIO = :ID;\n"
        "  IF SQL%NOTFOUND THEN\n"
        "    INSERT INTO ORVEX_VEN.ROMANEIO (SEQUENCIAL_ROMANEIO, OBS) VALUES (:ID, :OBS);\n"
        "  END IF;\n"
        "  FOR R IN (SELECT SEQUENCIAL_ROMANEIO FROM ORVEX_VEN.ROMANEIO) LOOP\n"
        "    UPDATE ORVEX_VEN.ROMANEIO SET PESO = R.SEQUENCIAL_ROMANEIO * 10 WHERE SEQUENCIAL_ROMANEIO = "
        "R.SEQUENCIAL_ROMANEIO;\n"
        "  END LOOP;\n"
        "END;";
    run(block, {{"ID", std::int64_t(5)}, {"OBS", std::string("nova")}});
    run(block, {{"ID", std::int64_t(5)}, {"OBS", std::string("de novo")}});
    EXPECT_EQ(first("SELECT COUNT(*) FROM ORVEX_VEN.ROMANEIO"), V{std::int64_t(3)});
    // The loop sets each weight to ten times its key, so load 5 gets 50, and a whole number joins
    // the text without decimals: "de novo50".
    EXPECT_EQ(first("SELECT OBS || PESO FROM ORVEX_VEN.ROMANEIO WHERE SEQUENCIAL_ROMANEIO = 5"),
              V{std::string("de novo50")});
}

// Both operands are whole numbers, yet Oracle's NUMBER division keeps the fraction: 7 / 2 is 3.5,
// where integer division would give 3.
TEST_F(Blocks, AssignedQuotientsAreExact) {
    std::vector<db::BoundParam> p{{"Q", V{}}};
    s->execute("DECLARE V NUMBER := 7; BEGIN :Q := V / 2; END;", p);
    EXPECT_EQ(p[0].value, V{3.5});
}

TEST_F(Blocks, SelectIntoAndNamedExceptionHandlers) {
    std::vector<db::BoundParam> p{{"N", V{}}, {"O", V{}}};
    // The block also carries a line comment and a block comment, which must be skipped. The line
    // comment ends at the newline, so the "\n" in these strings matters.
    s->execute(
        "DECLARE\n"
        "  V_TOTAL NUMBER := 0; -- contador\n"
        "BEGIN /*PRG#270*/\n"
        "  SELECT COUNT(*) INTO V_TOTAL FROM ORVEX_VEN.ROMANEIO;\n"
        "  :N := V_TOTAL * 10;\n"
        "  SELECT OBS INTO :O FROM ORVEX_VEN.ROMANEIO WHERE 1 = 0;\n"
        "EXCEPTION\n"
        "  WHEN NO_DATA_FOUND THEN\n"
        "    :O := 'nenhum';\n"
        "END;",
        p);
    // Two loads times ten. The assignment came before the SELECT that found no row, and it stands
    // after the handler has run.
    EXPECT_EQ(p[0].value, V{std::int64_t(20)});
    EXPECT_EQ(p[1].value, V{std::string("nenhum")});
    try {
        // With no WHERE, both loads match a single variable, which Oracle reports as
        // TOO_MANY_ROWS, code -1422.
        run("DECLARE V VARCHAR2(10); BEGIN SELECT OBS INTO V FROM ORVEX_VEN.ROMANEIO; END;");
        FAIL();
    } catch (const db::DatabaseError& e) {
        EXPECT_EQ(e.code(), -1422);
    }
}

// Names that cannot be resolved must fail alike in a package call, a bare call and a function
// inside a SELECT: code -6550 with PLS-00201 in the text.
TEST_F(Blocks, UnknownRoutinesAndFormsNameWhatIsMissing) {
    const char* unknown[] = {"BEGIN ORVEX.PKG_NADA.FAZ(1); END;", "BEGIN NAO_EXISTE; END;",
                             "SELECT ORVEX.PKG_NADA.FN(1) FROM DUAL"};
    for (const char* sql : unknown) {
        try {
            run(sql);
            // FAIL returns from the test, so the first statement that gets through ends it; the
            // message says which one.
            FAIL() << sql;
        } catch (const db::DatabaseError& e) {
            EXPECT_NE(std::string(e.what()).find("PLS-00201"), std::string::npos) << e.what();
            EXPECT_EQ(e.code(), -6550);
        }
    }
    try {
        run("BEGIN GOTO fim; END;");
        FAIL();
    } catch (const db::DatabaseError& e) {
        // The block says "GOTO fim" but the message is expected to quote the statement in upper
        // case.
        EXPECT_NE(std::string(e.what()).find("'GOTO FIM'"), std::string::npos) << e.what();
    }
    // The semicolon after the call is missing, so this must be rejected even though the routine
    // exists.
    EXPECT_THROW(run("BEGIN ORVEX.SET_NLS_PARAMETERS END;"), db::DatabaseError);
}

}  // namespace
