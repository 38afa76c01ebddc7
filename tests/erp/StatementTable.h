/*
 * Holds two tables of Oracle-style SQL with their bound parameters and expected answers, and runs
 * nothing itself. A write is executed first and then judged by a separate read, while a query is
 * judged by the first value it returns. Both tables are built on first use and shared by reference
 * afterwards. The expected values assume test data in its initial state, because the statements
 * change rows and draw from sequences; the order of the writes is part of the data.
 */
#pragma once
// The system's own statements, as its windows, update objects and routines
// issue them, with what each answers on the ERP test data. Shared by the ERP
// statement tests and the translation benchmark.
#include "platform/db/SqlSession.h"

#include <vector>

namespace erp::statements {

using V = db::Value;
using P = std::vector<db::BoundParam>;

// A date as a count of days, in which 01/01/2024 is 45292 and 40 days later is 10/02/2024. A whole
// number is midnight, so kDay + 1 is exactly the next day, which the romaneio update below reads
// back as 11/02/2024.
inline constexpr double kDay = 45332.0;  // 10/02/2024

// A write and the read that checks it.
struct Write {
    // May be a single statement or a whole PL/SQL block.
    const char* sql;
    // Bound by name, without the colon. A name used more than once in the SQL is listed once, as
    // FORM and PREFERENCIA are for the block that updates or inserts.
    P params;
    // Takes no parameters, so the keys it looks for are written out and must match those bound
    // above. It has to run on the connection that did the write, since the rows of ORVEX_SESSION
    // and CLAUSULA_IN are visible only there.
    const char* check;
    // The single value the check returns, mostly a count: 1 after an insert, 0 after a delete.
    V expected;
};

// A query and the first value of its first row (null: not checked).
struct Query {
    const char* sql;
    // Numbered placeholders are bound by name too: :1 has the name "1". Some values are text
    // although the column is compared with a number, so the conversion is part of what is
    // exercised.
    P params;
    // With a query of several rows this depends on its ORDER BY, as only the first row counts.
    V expected;
};

// Entries build on earlier ones and must run in this order on one connection. The first inserts
// the session row that the second deletes, and CLAUSULA_IN key 2 is filled and then cleared.
// Reordering them or running one alone changes the counts.
inline const std::vector<Write>& writes() {
    // Several entries rely on Oracle's implicit conversions: the text "10/02/2024" goes into a
    // date column and must be read day first to match a romaneio of that day, and "12" goes into a
    // numeric one. The preference block updates first and inserts only if no row was hit, so it
    // ends with one row either way. Comments between the table name and the column list must not
    // disturb the statement.
    static const std::vector<Write> list = {
        {"INSERT INTO ORVEX.ORVEX_SESSION (NAME, N_VALUE, C_VALUE) VALUES ('*BDE*LANGUAGE', 1, '2')",
         {},
         "select count(*) from orvex.orvex_session where name like '*BDE*%'",
         V{std::int64_t(1)}},
        {"delete orvex.orvex_session where name like '*BDE*%'",
         {},
         "select count(*) from orvex.orvex_session",
         V{std::int64_t(0)}},
        {"INSERT INTO ORVEX.CLAUSULA_IN ( CHAVE , DATA ) VALUES ( :CHAVE , :DADOS )",
         {{"CHAVE", std::int64_t(4)}, {"DADOS", std::string("10/02/2024")}},
         "SELECT COUNT(*) FROM ORVEX_VEN.ROMANEIO R WHERE TRUNC(R.DATA) IN (SELECT DATA FROM ORVEX.CLAUSULA_IN WHERE "
         "CHAVE = 4)",
         V{std::int64_t(1)}},
        {"INSERT INTO ORVEX.CLAUSULA_IN ( CHAVE , NUMERO ) VALUES ( :CHAVE , :DADOS )",
         {{"CHAVE", std::int64_t(2)}, {"DADOS", std::string("12")}},
         "SELECT COUNT(*) FROM ORVEX_VEN.ROMANEIO WHERE SEQUENCIAL_ROMANEIO IN (SELECT NUMERO FROM ORVEX.CLAUSULA_IN "
         "WHERE CHAVE = 2)",
         V{std::int64_t(1)}},
        {"DELETE ORVEX.CLAUSULA_IN WHERE CHAVE = :Chave",
         {{"Chave", std::int64_t(2)}},
         "SELECT COUNT(*) FROM ORVEX.CLAUSULA_IN WHERE CHAVE = 2",
         V{std::int64_t(0)}},
        {"BEGIN\n  UPDATE ORVEX.PREFERENCIA_USUARIO SET PREFERENCIA = :PREFERENCIA WHERE USERNAME = USER AND FORM = "
         ":FORM;\n"
         "  IF SQL%NOTFOUND THEN\n    INSERT INTO ORVEX.PREFERENCIA_USUARIO (ID_PREFERENCIA_USUARIO, USERNAME, FORM, "
         "PREFERENCIA)\n"
         "    VALUES (ORVEX.SQ_PREFERENCIA_USUARIO.NEXTVAL, USER, :FORM, :PREFERENCIA);\n  END IF;\nEND;",
         {{"FORM", std::string("TF_Romaneio")}, {"PREFERENCIA", db::Blob{"[ck]"}, db::DataType::Blob}},
         "SELECT COUNT(*) FROM ORVEX.PREFERENCIA_USUARIO P WHERE P.USERNAME = USER AND P.FORM = 'TF_Romaneio'",
         V{std::int64_t(1)}},
        {"INSERT INTO ORVEX_VEN.ROMANEIO /*PRG # 4232*/ (SEQUENCIAL_ROMANEIO, CODIGO_EMPRESA, DATA, OBSERVACOES, "
         "LIBERADO, "
         "EXPEDIDO, SITUACAO) VALUES (:SEQUENCIAL_ROMANEIO, :CODIGO_EMPRESA, :DATA, :OBSERVACOES, NVL(:LIBERADO, 0), "
         "NVL(:EXPEDIDO, 0), :SITUACAO)",
         {{"SEQUENCIAL_ROMANEIO", 20.0},
          {"CODIGO_EMPRESA", 1.0},
          {"DATA", db::DateTime{kDay}},
          {"OBSERVACOES", std::string("")},
          {"LIBERADO", V{}},
          {"EXPEDIDO", V{}},
          {"SITUACAO", std::string("A")}},
         "SELECT LIBERADO + EXPEDIDO FROM ORVEX_VEN.ROMANEIO WHERE SEQUENCIAL_ROMANEIO = 20 AND OBSERVACOES IS NULL",
         V{std::int64_t(0)}},
        {"UPDATE ORVEX_VEN.ROMANEIO /*PRG # 4232*/ SET OBSERVACOES = :OBSERVACOES, DATA = :DATA "
         "WHERE SEQUENCIAL_ROMANEIO = :OLD_SEQUENCIAL_ROMANEIO",
         {{"OBSERVACOES", std::string("Alterado")},
          {"DATA", db::DateTime{kDay + 1}},
          {"OLD_SEQUENCIAL_ROMANEIO", 20.0}},
         "SELECT TO_CHAR(DATA, 'DD/MM/YYYY') FROM ORVEX_VEN.ROMANEIO WHERE OBSERVACOES = 'Alterado'",
         V{std::string("11/02/2024")}},
        {"UPDATE ORVEX_VEN.ROMANEIO SET USUARIO_CANCELAMENTO = USER, DATA_CANCELAMENTO = SYSDATE, "
         "ID_MOTIVO_CANCELAMENTO = :ID_MOTIVO_CANCELAMENTO, SITUACAO = 'C' WHERE SEQUENCIAL_ROMANEIO = "
         ":SEQUENCIAL_ROMANEIO",
         {{"ID_MOTIVO_CANCELAMENTO", 3.0}, {"SEQUENCIAL_ROMANEIO", 20.0}},
         "SELECT COUNT(*) FROM ORVEX_VEN.ROMANEIO WHERE SITUACAO = 'C' AND TRUNC(DATA_CANCELAMENTO) = TRUNC(SYSDATE) "
         "AND USUARIO_CANCELAMENTO = USER",
         V{std::int64_t(1)}},
        {"DELETE FROM ORVEX_VEN.ROMANEIO /*PRG # 4232*/ WHERE SEQUENCIAL_ROMANEIO = :OLD_SEQUENCIAL_ROMANEIO",
         {{"OLD_SEQUENCIAL_ROMANEIO", 20.0}},
         "SELECT COUNT(*) FROM ORVEX_VEN.ROMANEIO WHERE SEQUENCIAL_ROMANEIO = 20",
         V{std::int64_t(0)}},
        {"UPDATE DUAL SET DUMMY = DUMMY", {}, "SELECT DUMMY FROM DUAL", V{std::string("X")}},
    };
    // Romaneio 20 lives only within this list: inserted, moved to the next day, cancelled and
    // deleted. At its insertion LIBERADO and EXPEDIDO are bound as null and NVL turns them into 0;
    // were null stored instead, the sum in the check would be null and not 0.
    return list;
}

// The two NEXTVAL queries expect 1, so they hold only for the first draw on a database. The
// preference block in writes() draws from SQ_PREFERENCIA_USUARIO when it inserts, so running the
// writes first on the same database would shift that answer.
inline const std::vector<Query>& queries() {
    // Dates again depend on day-first reading: '11/02/2024' is 11 February, and TO_DATE gets
    // slashes with a mask of dashes, which Oracle accepts. In the company list "( 01)" would sort
    // before "( 02)", so an answer of 2 means that company 1 was filtered out. The weighing query
    // with (+) keeps its row even without a category or parameters, but needs pesagem 9 created
    // between midnight three days ago and midnight today.
    static const std::vector<Query> list = {
        {"select * from orvex.orvex_session where name like '*BDE*%' order by n_value", {}, V{}},
        {"SELECT SYSDATE Data FROM DUAL", {}, V{}},
        {"select ORVEX.PKG_ORVEX.Get_Empresa EMPRESA from dual", {}, V{std::int64_t(1)}},
        {"select RAZAO_SOCIAL NOME from ORVEX_FIS.EMPRESA WHERE Codigo_Empresa=:empresa",
         {{"empresa", 2.0}},
         V{std::string("Dois")}},
        {"SELECT LOGOTIPO FROM ORVEX_FIS.EMPRESA\n WHERE CODIGO_EMPRESA = ORVEX.PKG_ORVEX.GET_EMPRESA", {}, V{}},
        {"SELECT RAMO_ATIVIDADE FROM ORVEX_FIS.EMPRESA WHERE CODIGO_EMPRESA = :1",
         {{"1", std::string("1")}},
         V{std::string("FRIG")}},
        {"SELECT ID_ENTIDADE FROM ORVEX_RH.FUNCIONARIO WHERE CODIGO_FUNCIONARIO = :1\nAND (NOME LIKE 'Jo%')",
         {{"1", std::string("7")}},
         V{std::int64_t(70)}},
        {"SELECT forma_faturamento FROM ORVEX.CONFIG_ORVEX", {}, V{std::string("R")}},
        {"SELECT ORVEX.SQ_PREFERENCIA_USUARIO.NEXTVAL SEQUENCIAL FROM DUAL", {}, V{std::int64_t(1)}},
        {" Select Ativa \n   from orvex_ven.categoria_pedido \n  where sequencial_categoria_pedido = "
         ":sequencial_categoria_pedido",
         {{"sequencial_categoria_pedido", 5.0}},
         V{std::int64_t(0)}},
        {" select ativa \n   from orvex_ven.entidade \n  where id_entidade = :id_entidade ",
         {{"id_entidade", 70.0}},
         V{std::int64_t(1)}},
        {"SELECT P.PREFERENCIA \n  FROM ORVEX.PREFERENCIA_USUARIO P \n WHERE P.USERNAME = USER \n   AND P.FORM = "
         ":FORM ",
         {{"FORM", std::string("TF_Romaneio")}},
         V{}},
        {"SELECT NVL(orvex.pkg_orvex.get_NO_INSERT,0) NO_INSERT, NVL(orvex.pkg_orvex.get_NO_UPDATE,0) NO_UPDATE, "
         "NVL(orvex.pkg_orvex.get_NO_DELETE,0) NO_DELETE from DUAL",
         {},
         V{std::int64_t(1)}},
        {"SELECT /*PRG # 4232*/ P.FRETE_PADRAO FROM ORVEX_VEN.PARAMETROS P WHERE P.CODIGO_EMPRESA = :CODIGO_EMPRESA",
         {{"CODIGO_EMPRESA", 1.0}},
         V{std::int64_t(3)}},
        {"SELECT ORVEX_VEN.SQ_ROMANEIO.NEXTVAL SEQUENCE FROM DUAL ", {}, V{std::int64_t(1)}},
        {"SELECT 1 from orvex_pec.pesagem p where p.id_pesagem  = :ID_PESAGEM and nvl(p.cancelado,0)  = 0 ",
         {{"ID_PESAGEM", 9.0}},
         V{}},
        {"SELECT * FROM ( SELECT SEQUENCIAL_ROMANEIO, DATA, OBSERVACOES FROM ORVEX_VEN.ROMANEIO ) X where ( \"DATA\" "
         "BETWEEN TO_DATE('01/02/2024', 'DD-MM-YYYY') AND TO_DATE('11/02/2024', 'DD-MM-YYYY')) /* Clausula ORDER BY */ "
         "order by \"SEQUENCIAL_ROMANEIO\" desc",
         {},
         V{std::int64_t(11)}},
        {"SELECT * FROM ( SELECT SEQUENCIAL_ROMANEIO, OBSERVACOES FROM ORVEX_VEN.ROMANEIO ) X where ( \"OBSERVACOES\" "
         "like 'Setor%') and 1 = 0",
         {},
         V{}},
        {"SELECT * FROM (SELECT SEQUENCIAL_ROMANEIO, OBSERVACOES FROM ORVEX_VEN.ROMANEIO) X\n/* Clausula ORDER BY "
         "*/\nORDER BY \"SEQUENCIAL_ROMANEIO\" DESC /* ORDER DESC */",
         {},
         V{std::int64_t(12)}},
        {"SELECT * FROM ( SELECT SEQUENCIAL_ROMANEIO, OBSERVACOES FROM ORVEX_VEN.ROMANEIO WHERE CODIGO_EMPRESA = :E ) "
         "WHERE SEQUENCIAL_ROMANEIO = :pChaveUnica",
         {{"E", 1.0}, {"pChaveUnica", 12.0}},
         V{std::int64_t(12)}},
        {"SELECT /*PRG # 4232*/ SEQUENCIAL_ROMANEIO \"Código\", SUBSTR(OBSERVACOES, 1, 30) \"Observação\" FROM "
         "ORVEX_VEN.ROMANEIO WHERE CODIGO_EMPRESA = 1 AND TRUNC(DATA) BETWEEN '01/02/2024' AND '10/02/2024'",
         {},
         V{std::int64_t(11)}},
        {"SELECT COUNT(*) FROM ORVEX_VEN.ROMANEIO R WHERE TRUNC(R.DATA) >= '11/02/2024'", {}, V{std::int64_t(1)}},
        {"select empresa.codigo_empresa, '(' || to_char(empresa.codigo_empresa, '09') || ') ' || empresa.razao_social "
         "razao_social, empresa.ramo_atividade, parametros.utiliza_monitoramento_viagem, "
         "decode(parametros.layout_integracao, 'R', 'Ravex', parametros.layout_integracao) descricao_titulo_integ, "
         "nvl(parametros.versao_xml_nfe, '3.10') versao_xml_nfe, nvl(parametros.ativar_integracao_multi_cte, 0) "
         "ativar_integracao_multi_cte from orvex_fis.empresa, orvex_ven.parametros where parametros.codigo_empresa = "
         "empresa.codigo_empresa and ORVEX.PERMISSAO_EMPRESA(empresa.codigo_empresa) = 1 order by 2",
         {},
         V{std::int64_t(2)}},
        {"SELECT R.SEQUENCIAL_ROMANEIO FROM ORVEX_VEN.ROMANEIO R WHERE R.ID_PESAGEM = :ID_PESAGEM AND "
         "R.SEQUENCIAL_ROMANEIO <> :SEQUENCIAL_ROMANEIO AND NOT EXISTS (SELECT 1 FROM ORVEX_VEN.ROMANEIO M WHERE "
         "M.SEQUENCIAL_ROMANEIO_MESTRE = :SEQUENCIAL_ROMANEIO AND M.ID_PESAGEM = R.ID_PESAGEM)",
         {{"ID_PESAGEM", 9.0}, {"SEQUENCIAL_ROMANEIO", 13.0}},
         V{std::int64_t(11)}},
        {"SELECT NVL(P.TARA,0) TARA, NVL(P.CANCELADO,0) CANCELADO, C.CONFERE_FATURAMENTO, P.PESO_BRUTO, "
         "V.DESABILITAR_PESAGEM_BALANCAO, V.PERMITE_PESAGEM_MULT_ROMANEIO FROM ORVEX_PEC.PESAGEM P, "
         "ORVEX_PEC.CATEGORIA_PESAGEM C, ORVEX_VEN.PARAMETROS V WHERE P.ID_PESAGEM = :ID_PESAGEM AND "
         "C.ID_CATEGORIA_PESAGEM(+) = P.ID_CATEGORIA_PESAGEM AND V.CODIGO_EMPRESA(+) = P.CODIGO_EMPRESA AND "
         "P.DATA_CRIACAO BETWEEN trunc(SYSDATE) - 3 AND trunc(SYSDATE)",
         {{"ID_PESAGEM", 9.0}},
         V{std::int64_t(0)}},
        {"SELECT TRIM(P.PLACA) || ' - ' || TO_CHAR(P.DATA_TARA, 'DD/MM/YYYY HH24:MI:SS') FROM ORVEX_PEC.PESAGEM P "
         "WHERE ROWNUM = 1",
         {},
         V{}},
        {"SELECT DECODE(R.SITUACAO, 'A', 'APROVADO', 'C', 'CANCELADO') DESC_SITUACAO_ROMANEIO, SUBSTR(R.OBSERVACOES, "
         "1, 100) OBS_CARGA FROM ORVEX_VEN.ROMANEIO R WHERE R.SEQUENCIAL_ROMANEIO > 0 AND (R.SEQUENCIAL_ROMANEIO = "
         ":SEQUENCIAL_ROMANEIO OR :SEQUENCIAL_ROMANEIO = 0) AND R.CODIGO_EMPRESA = :CODIGO_EMPRESA AND TRUNC(R.DATA) "
         "BETWEEN :DATA_INICIAL AND :DATA_FINAL AND NVL(R.TRANSBORDO_CARGA, 0) <> 1 AND R.SITUACAO = :SITUACAO ORDER "
         "BY R.SEQUENCIAL_ROMANEIO DESC",
         {{"SEQUENCIAL_ROMANEIO", 0.0},
          {"CODIGO_EMPRESA", 1.0},
          {"DATA_INICIAL", db::DateTime{45332.0}},
          {"DATA_FINAL", db::DateTime{45334.0}},
          {"SITUACAO", std::string("A")}},
         V{std::string("APROVADO")}},
    };
    // In the last query a bound SEQUENCIAL_ROMANEIO of 0 switches that filter off through the OR,
    // leaving company, state and the days 45332 to 45334, that is 10/02 to 12/02/2024. DECODE then
    // turns state 'A' into APROVADO.
    return list;
}

}  // namespace erp::statements
