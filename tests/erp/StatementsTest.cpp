// The system's own statements, as its windows and routines write them, run on
// the ERP schema through the embedded backend.
#include "tests/erp/ErpDatabase.h"
#include "tests/erp/StatementTable.h"

#include "platform/oracle/QueryPlan.h"

namespace erp::test {
namespace {

using V = db::Value;
using P = std::vector<db::BoundParam>;

// Runs the entries of a shared statement table against a small set of rows, so that a statement
// that no longer fits the schema or gives another answer fails a test. SetUp inserts the rows and
// then prepares the session, in that order, before each test. One test executes the writes and
// reads their effect back, one executes the queries and compares the first value, and the last
// asks for plans without executing. Database errors are recorded entry by entry, so one bad
// statement does not hide the next.
class ErpStatements : public ErpDatabase {
protected:
    void SetUp() override {
        ErpDatabase::SetUp();
        // Rows that others name come first: weighing 9 precedes load 11, which refers to it, and
        // load 11 precedes load 12, which has it as master.
        for (const char* sql : {
                 "INSERT INTO ORVEX_FIS.EMPRESA (CODIGO_EMPRESA, RAZAO_SOCIAL, RAMO_ATIVIDADE) VALUES (1, 'Frigorífico "
                 "Um', 'FRIG')",
                 "INSERT INTO ORVEX_FIS.EMPRESA (CODIGO_EMPRESA, RAZAO_SOCIAL, RAMO_ATIVIDADE) VALUES (2, 'Dois', "
                 "'DIST')",
                 "INSERT INTO ORVEX_VEN.PARAMETROS (CODIGO_EMPRESA, FRETE_PADRAO, LAYOUT_INTEGRACAO, "
                 "UTILIZA_MONITORAMENTO_VIAGEM, PERMITE_PESAGEM_MULT_ROMANEIO, DESABILITAR_PESAGEM_BALANCAO) "
                 "VALUES (1, 3, 'R', 1, 0, 0)",
                 "INSERT INTO ORVEX_VEN.PARAMETROS (CODIGO_EMPRESA) VALUES (2)",
                 "INSERT INTO ORVEX.PERMISSAO_EMPRESA_USUARIO (USERNAME, CODIGO_EMPRESA) VALUES (USER, 2)",
                 "INSERT INTO ORVEX.CONFIG_ORVEX (FORMA_FATURAMENTO, UTILIZA_LIBERACAO_ROMANEIO) VALUES ('R', 1)",
                 "INSERT INTO ORVEX_VEN.CATEGORIA_PEDIDO (SEQUENCIAL_CATEGORIA_PEDIDO, ATIVA) VALUES (5, 0)",
                 "INSERT INTO ORVEX_VEN.ENTIDADE (ID_ENTIDADE, ATIVA) VALUES (70, 1)",
                 "INSERT INTO ORVEX_RH.FUNCIONARIO (CODIGO_FUNCIONARIO, NOME, USERNAME, ID_ENTIDADE) VALUES (7, "
                 "'João', USER, 70)",
                 "INSERT INTO ORVEX_PEC.CATEGORIA_PESAGEM (ID_CATEGORIA_PESAGEM, CONFERE_FATURAMENTO) VALUES (1, 0)",
                 "INSERT INTO ORVEX_PEC.PESAGEM (ID_PESAGEM, CODIGO_EMPRESA, ID_CATEGORIA_PESAGEM, PLACA, TARA, "
                 "DATA_TARA, "
                 "CANCELADO, DATA_CRIACAO) VALUES (9, 1, 1, ' ABC1234 ', 0, SYSDATE, 1, SYSDATE - 1)",
                 "INSERT INTO ORVEX_VEN.ROMANEIO (SEQUENCIAL_ROMANEIO, CODIGO_EMPRESA, DATA, OBSERVACOES, SITUACAO, "
                 "ID_PESAGEM) "
                 "VALUES (11, 1, TO_DATE('10/02/2024 14:30', 'DD/MM/YYYY HH24:MI'), 'Setor 1 - Centro', 'A', 9)",
                 "INSERT INTO ORVEX_VEN.ROMANEIO (SEQUENCIAL_ROMANEIO, CODIGO_EMPRESA, DATA, SITUACAO, "
                 "SEQUENCIAL_ROMANEIO_MESTRE) "
                 "VALUES (12, 1, TO_DATE('12/02/2024', 'DD/MM/YYYY'), 'A', 11)",
             })
            run(sql);
        // The rows above do not depend on these session settings, as their dates use SYSDATE or
        // spell out the format in TO_DATE.
        run("BEGIN ORVEX.SET_NLS_PARAMETERS; END;");
        // Company 1 owns weighing 9 and loads 11 and 12.
        run("BEGIN ORVEX.PKG_ORVEX.SET_EMPRESA(:empresa); END;", {{"empresa", 1.0}});
    }
};

// Writes as the routines, update objects and windows issue them, each checked by a read.
TEST_F(ErpStatements, WritesTakeEffect) {
    const auto& writes = statements::writes();
    // The loop resets nothing between entries, so the order of the table matters: a check may also
    // see what earlier writes left.
    for (const auto& w : writes) {
        SCOPED_TRACE(w.sql);
        try {
            run(w.sql, w.params);
            EXPECT_EQ(value(w.check), w.expected);
        } catch (const std::exception& e) {
            ADD_FAILURE() << e.what();
        }
    }
}

TEST_F(ErpStatements, QuotedStatementsRunAndAnswer) {
    const auto& cases = statements::queries();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.sql);
        try {
            auto rs = run(c.sql, c.params);
            // A result without rows or columns counts as null, so it fails against an expected
            // value instead of reading past the end.
            V got = rs.rows.empty() || rs.rows[0].empty() ? V{} : rs.rows[0][0];
            // A null expectation means that the statement just has to run; its answer is then not
            // compared.
            if (!db::isNull(c.expected)) {
                EXPECT_EQ(got, c.expected);
            }
        } catch (const db::DatabaseError& e) {
            ADD_FAILURE() << e.what();
        }
    }
}

// Every statement of the table prepares on the schema alone: each table and
// column it names exists there under that name.
TEST_F(ErpStatements, StatementTablePreparesOnTheSchema) {
    std::vector<std::string> sqls;
    for (const auto& w : statements::writes()) sqls.insert(sqls.end(), {w.sql, w.check});
    for (const auto& q : statements::queries()) sqls.emplace_back(q.sql);
    for (const std::string& sql : sqls) {
        if (sql.starts_with("BEGIN")) continue;  // a block has no plan; its statements run in WritesTakeEffect
        SCOPED_TRACE(sql);
        try {
            // The plan itself is dropped; what counts is whether asking for it throws.
            oracle::queryPlan(*session, sql);
        } catch (const db::DatabaseError& e) {
            ADD_FAILURE() << e.what();
        }
    }
}

}  // namespace
}  // namespace erp::test
