// The schemas built on the embedded backend.
#include "tests/erp/ErpDatabase.h"

namespace erp::test {
namespace {

using ErpSchema = ErpDatabase;

// The columns the library reads, one query per table.
TEST_F(ErpSchema, HoldsTheTablesAndColumnsTheLibraryReads) {
    // The queries only have to run. Filters such as FORM = 'X' need no matching row, because a
    // missing table or column already fails the statement.
    const char* queries[] = {
        "select name, n_value, c_value from orvex.orvex_session where name like '*BDE*%' order by n_value",
        "SELECT ORDEM_CARREGAMENTO_ROMANEIO, UTILIZA_LIBERACAO_ROMANEIO, CALCULO_FATURAMENTO FROM ORVEX.CONFIG_ORVEX",
        "SELECT CHAVE, NUMERO, DATA, CARACTER FROM ORVEX.CLAUSULA_IN",
        "SELECT P.PREFERENCIA FROM ORVEX.PREFERENCIA_USUARIO P WHERE P.USERNAME = USER AND P.FORM = 'X'",
        "SELECT USUARIO, DATA, FORM, ACTION, OBSERVACAO FROM ORVEX.LOG_ORVEX",
        "SELECT CODIGO_EMPRESA, RAZAO_SOCIAL, LOGOTIPO, RAMO_ATIVIDADE, CGC FROM ORVEX_FIS.EMPRESA",
        "select i.*, substr(i.descricao_erro, 1, 250) descricao from orvex_fis.inconsistencia_contabilizacao i "
        "order by i.data, i.especie",
        "SELECT P.FRETE_PADRAO, P.PERMITE_PESAGEM_MULT_ROMANEIO, P.UTILIZA_CONTROLE_CSN FROM ORVEX_VEN.PARAMETROS P",
        "Select Ativa from orvex_ven.categoria_pedido where sequencial_categoria_pedido = 1",
        "select ativa from orvex_ven.entidade where id_entidade = 1",
        "SELECT SEQUENCIAL_ROMANEIO, SEQUENCIAL_ROMANEIO_MESTRE, ID_PESAGEM, XML_ENVIO_MONITORAMENTO, "
        "ARQUIVO_GERADO, TRANSBORDO_CARGA FROM ORVEX_VEN.ROMANEIO",
        "SELECT PERMITE_CLIENTE_DEV_ROMANEIO FROM ORVEX_RH.FUNCIONARIO WHERE USERNAME = 'X'",
        "SELECT NVL(TARA,0), NVL(CANCELADO,0), PESO_BRUTO, DATA_CRIACAO FROM ORVEX_PEC.PESAGEM",
        "SELECT CONFERE_FATURAMENTO FROM ORVEX_PEC.CATEGORIA_PESAGEM",
    };
    // EXPECT lets the loop go on after a failure, so one run names every query that does not work.
    for (const char* sql : queries) EXPECT_NO_THROW(run(sql)) << sql;
}

// The order of the draws matters, as each NEXTVAL moves its sequence on. The last line shows that
// another sequence has a count of its own, still at 1 after two draws from the first.
TEST_F(ErpSchema, SequencesCountFromOne) {
    EXPECT_EQ(value("SELECT ORVEX_VEN.SQ_ROMANEIO.NEXTVAL SEQUENCE FROM DUAL"), num(1));
    EXPECT_EQ(value("SELECT ORVEX_VEN.SQ_ROMANEIO.NEXTVAL SEQUENCE FROM DUAL"), num(2));
    EXPECT_EQ(value("SELECT ORVEX.SQ_PREFERENCIA_USUARIO.NEXTVAL SEQUENCIAL FROM DUAL"), num(1));
}

TEST_F(ErpSchema, KeysRefuseDuplicates) {
    run("INSERT INTO ORVEX_VEN.ROMANEIO (SEQUENCIAL_ROMANEIO, CODIGO_EMPRESA) VALUES (1, 1)");
    // The company differs and the key value 1 repeats, so the refusal comes from
    // SEQUENCIAL_ROMANEIO alone. The text "no error" stands for a statement that went through.
    EXPECT_NE(errorOf("INSERT INTO ORVEX_VEN.ROMANEIO (SEQUENCIAL_ROMANEIO, CODIGO_EMPRESA) VALUES (1, 2)"),
              "no error");
    run("INSERT INTO ORVEX.PREFERENCIA_USUARIO (ID_PREFERENCIA_USUARIO, USERNAME, FORM) VALUES (1, 'ANA', 'F')");
    // Here the id is new, so what must be refused is the repeated pair of user and form.
    EXPECT_NE(errorOf("INSERT INTO ORVEX.PREFERENCIA_USUARIO (ID_PREFERENCIA_USUARIO, USERNAME, FORM) "
                      "VALUES (2, 'ANA', 'F')"),
              "no error");
}

// Work tables and the host's session rows belong to one connection and
// outlive its commits.
TEST_F(ErpSchema, SessionTablesAreKeptPerConnectionAcrossCommits) {
    // The explicit transaction makes the commit a real one for these rows; a temporary table
    // emptied on commit would count 0 afterwards.
    session->startTransaction();
    run("INSERT INTO ORVEX.CLAUSULA_IN (CHAVE, NUMERO) VALUES (1, 10)");
    run("INSERT INTO ORVEX.ORVEX_SESSION (NAME, N_VALUE, C_VALUE) VALUES ('*BDE*PASSWORD', 1, 'x')");
    session->commit();
    EXPECT_EQ(value("SELECT COUNT(*) FROM ORVEX.CLAUSULA_IN WHERE CHAVE = 1"), num(1));
    EXPECT_EQ(value("SELECT COUNT(*) FROM ORVEX.ORVEX_SESSION"), num(1));

    // A second connection to the same database. The rows are already committed, so a count of 0
    // means they are private to the first connection and not merely pending.
    auto other = open(path);
    EXPECT_EQ(value(*other, "SELECT COUNT(*) FROM ORVEX.CLAUSULA_IN"), num(0));
    EXPECT_EQ(value(*other, "SELECT COUNT(*) FROM ORVEX.ORVEX_SESSION"), num(0));
}

}  // namespace
}  // namespace erp::test
