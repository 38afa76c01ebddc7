// Statements in Oracle form: schemas, joins, sequences, DML, DDL, work tables.
#include "tests/platform/oracle/OracleFixture.h"

namespace {

using V = db::Value;
using db::DataType;

using OracleStatements = OracleFixture;

// An unquoted name comes back in upper case, while the quoted alias "Obs" keeps its case. An
// expression without an alias is named by its own text, upper-cased and with the blanks taken out,
// so nvl(r.peso, 0) becomes NVL(R.PESO,0).
TEST_F(OracleStatements, ColumnsReportDeclaredTypesAndUpperCaseNames) {
    auto rs =
        run("select r.sequencial_romaneio, r.data, r.peso, r.obs, r.xml, r.foto, \"OBS\" \"Obs\", "
            "nvl(r.peso, 0) from orvex_ven.romaneio r where r.sequencial_romaneio = 1");
    // The loop below indexes the eight expected entries by the result's column count, so a
    // different count has to stop the test here.
    ASSERT_EQ(rs.columns.size(), 8u);
    const std::pair<const char*, DataType> expected[] = {{"SEQUENCIAL_ROMANEIO", DataType::Integer},
                                                         {"DATA", DataType::DateTime},
                                                         {"PESO", DataType::Float},
                                                         {"OBS", DataType::String},
                                                         {"XML", DataType::Memo},
                                                         {"FOTO", DataType::Blob},
                                                         {"Obs", DataType::String},
                                                         {"NVL(R.PESO,0)", DataType::Unknown}};
    for (size_t i = 0; i < rs.columns.size(); ++i) {
        EXPECT_EQ(rs.columns[i].name, expected[i].first);
        EXPECT_EQ(rs.columns[i].type, expected[i].second) << expected[i].first;
    }
    EXPECT_EQ(rs.columns[3].size, 40);
    EXPECT_EQ(rs.rows[0][0], V{std::int64_t(1)});
    EXPECT_EQ(rs.rows[0][1], V{date(2024, 2, 10)});
    EXPECT_EQ(rs.rows[0][2], V{1500.5});
    // The outer filter lets no row through, so the names, and the DateTime of SYSDATE - 1, have to
    // be known without a value to look at.
    rs =
        run("SELECT * FROM ( SELECT OBS || '!', SYSDATE - 1, PESO - 1, CASE WHEN PESO > 0 THEN 1 END "
            "FROM ORVEX_VEN.ROMANEIO ) X WHERE 1 = 0");
    ASSERT_EQ(rs.columns.size(), 4u);
    EXPECT_EQ(rs.columns[0].name, "OBS||'!'");
    EXPECT_EQ(rs.columns[1].name, "SYSDATE-1");
    EXPECT_EQ(rs.columns[1].type, DataType::DateTime);
    EXPECT_EQ(rs.columns[2].name, "PESO-1");
    EXPECT_EQ(rs.columns[3].name, "CASEWHENPESO>0THEN1END");
}

// TRUNC and ROUND keep a DATE column a date, also inside the subqueries a
// list wraps ("Z.*, ..."), and leave a number column a number.
TEST_F(OracleStatements, TruncOfADateColumnStaysADate) {
    // The pinned time is past noon so that the two functions part ways: TRUNC gives 10 February,
    // ROUND gives 11 February.
    oracle::setClockForTests([] { return date(2024, 2, 10, 15, 45); });
    // Gives row 1 a time of day; with a midnight date TRUNC would have nothing to drop.
    run("UPDATE ORVEX_VEN.ROMANEIO SET DATA = SYSDATE WHERE SEQUENCIAL_ROMANEIO = 1");
    struct Case {
        const char* sql;
        // Position of the checked column: 1 for the Z.* query, where SEQUENCIAL_ROMANEIO comes
        // first, and 0 for the rest.
        size_t column;
        DataType type;
        V value;
    };
    // With 'MM' the date falls back to the first of its month, 1 February. A date minus a date is
    // a number of days, so the last case expects 0 and no date type. The Z query joins FUNCIONARIO
    // without a condition, so its single row relies on that table holding one employee.
    const Case cases[] = {
        {"SELECT TRUNC(R.DATA) DATA FROM ORVEX_VEN.ROMANEIO R WHERE R.SEQUENCIAL_ROMANEIO = 1", 0, DataType::DateTime,
         V{date(2024, 2, 10)}},
        {"SELECT TRUNC(DATA) FROM ORVEX_VEN.ROMANEIO WHERE SEQUENCIAL_ROMANEIO = 1", 0, DataType::DateTime,
         V{date(2024, 2, 10)}},
        {"SELECT ROUND(R.DATA) FROM ORVEX_VEN.ROMANEIO R WHERE R.SEQUENCIAL_ROMANEIO = 1", 0, DataType::DateTime,
         V{date(2024, 2, 11)}},
        {"SELECT Z.*, Z.PESO + 1 MAIS FROM (SELECT R.SEQUENCIAL_ROMANEIO, TRUNC(R.DATA) DATA, R.PESO "
         "FROM ORVEX_VEN.ROMANEIO R, ORVEX_RH.FUNCIONARIO F WHERE R.SEQUENCIAL_ROMANEIO = 1) Z",
         1, DataType::DateTime, V{date(2024, 2, 10)}},
        {"SELECT * FROM (SELECT TRUNC(R.DATA, 'MM') MES FROM ORVEX_VEN.ROMANEIO R WHERE R.SEQUENCIAL_ROMANEIO = 1)", 0,
         DataType::DateTime, V{date(2024, 2, 1)}},
        {"SELECT TRUNC(R.PESO) FROM ORVEX_VEN.ROMANEIO R WHERE R.SEQUENCIAL_ROMANEIO = 1", 0, DataType::Unknown,
         V{std::int64_t(1500)}},
        {"SELECT TRUNC(R.DATA) - TRUNC(R.DATA) FROM ORVEX_VEN.ROMANEIO R WHERE R.SEQUENCIAL_ROMANEIO = 1", 0,
         DataType::Unknown, V{std::int64_t(0)}},
    };
    for (const Case& c : cases) {
        auto rs = run(c.sql);
        ASSERT_EQ(rs.rows.size(), 1u) << c.sql;
        EXPECT_EQ(rs.columns.at(c.column).type, c.type) << c.sql;
        EXPECT_EQ(rs.rows[0].at(c.column), c.value) << c.sql;
    }
}

// SQLite divides two integers to an integer, so 7 / 2 would be 3 there; these statements need the
// fraction kept.
TEST_F(OracleStatements, DivisionIsExactAsOraclesIs) {
    EXPECT_EQ(first("SELECT 7 / 2 FROM DUAL"), V{3.5});
    // Traced: 6 / 4 is 1.5, less 0.25 gives 1.25. Integer division would give 1 - 0 = 1.
    EXPECT_EQ(first("SELECT 2 * 3 / 4 - 1 / 4 FROM DUAL"), V{1.25});
    EXPECT_EQ(first("SELECT 9 / 3 / 2 FROM DUAL"), V{1.5});
    // If 1/24 were cut to 0, SYSDATE would be compared with itself and the count would be 0.
    EXPECT_EQ(first("SELECT COUNT(*) FROM DUAL WHERE SYSDATE - 1/24 < SYSDATE"), V{std::int64_t(1)});
    auto rs = run("SELECT 7/2 FROM DUAL");
    // Whatever is done to make the division exact must not show in the column name.
    EXPECT_EQ(rs.columns[0].name, "7/2");
}

TEST_F(OracleStatements, SchemaQualifiedNamesWorkWithAndWithoutAliases) {
    // The column is qualified by schema and table in the select list but by table alone in the
    // condition; both have to reach the same table.
    EXPECT_EQ(first("SELECT ORVEX_VEN.ROMANEIO.OBS FROM ORVEX_VEN.ROMANEIO WHERE ROMANEIO.SEQUENCIAL_ROMANEIO = 1"),
              V{std::string("Primeira")});
    EXPECT_EQ(first("SELECT F.NOME FROM orvex_ven.romaneio R JOIN orvex_rh.funcionario F ON F.CODIGO_FUNCIONARIO = "
                    "R.MOTORISTA"),
              V{std::string("João da Silva")});
    // One, because only one of the two romaneios has a MOTORISTA found in FUNCIONARIO.
    EXPECT_EQ(first("SELECT COUNT(*) FROM ORVEX_VEN.ROMANEIO, ORVEX_RH.FUNCIONARIO "
                    "WHERE FUNCIONARIO.CODIGO_FUNCIONARIO = ROMANEIO.MOTORISTA"),
              V{std::int64_t(1)});
    EXPECT_EQ(first("SELECT COUNT(*) FROM (SELECT * FROM ORVEX_VEN.ROMANEIO) X WHERE X.CODIGO_EMPRESA = 1"),
              V{std::int64_t(2)});
}

// Both conditions marked (+) belong to the join. Were USERNAME(+) = 'JOAO' applied as a plain
// filter afterwards, the romaneio without a driver would be dropped and one row would remain.
TEST_F(OracleStatements, OldStyleOuterJoinKeepsRowsWithoutMatch) {
    auto rs =
        run("SELECT R.SEQUENCIAL_ROMANEIO, F.NOME FROM ORVEX_VEN.ROMANEIO R, ORVEX_RH.FUNCIONARIO F "
            "WHERE f.codigo_funcionario(+) = r.motorista AND F.USERNAME(+) = 'JOAO' AND R.CODIGO_EMPRESA = 1 "
            "ORDER BY 1");
    ASSERT_EQ(rs.rows.size(), 2u);
    EXPECT_EQ(rs.rows[0][1], V{std::string("João da Silva")});
    // An empty Value stands for NULL, here the name from the missing side of the join.
    EXPECT_EQ(rs.rows[1][1], V{});
}

TEST_F(OracleStatements, RownumLimitsAndNumbersRows) {
    EXPECT_EQ(run("SELECT SEQUENCIAL_ROMANEIO FROM ORVEX_VEN.ROMANEIO WHERE ROWNUM = 1").rows.size(), 1u);
    // The limit of 5 is above the number of matches, so both rows come back.
    EXPECT_EQ(
        run("SELECT SEQUENCIAL_ROMANEIO FROM ORVEX_VEN.ROMANEIO WHERE CODIGO_EMPRESA = 1 AND ROWNUM <= 5").rows.size(),
        2u);
    // Inside the subquery the rows are numbered 1 and 2, hence a maximum of 2.
    EXPECT_EQ(first("SELECT MAX(N) FROM (SELECT ROWNUM N FROM ORVEX_VEN.ROMANEIO)"), V{std::int64_t(2)});
    EXPECT_EQ(run("SELECT OBS FROM ORVEX_VEN.ROMANEIO WHERE ROWNUM < :N", {{"N", std::int64_t(2)}}).rows.size(), 1u);
}

// The fixture's sequence starts at 10 and is the same one whatever the case of its name. CURRVAL
// repeats the last number, 11, without moving on.
TEST_F(OracleStatements, SequencesGiveNextAndCurrentValues) {
    EXPECT_EQ(first("SELECT ORVEX_VEN.SQ_ROMANEIO.NEXTVAL SEQUENCE FROM DUAL"), V{std::int64_t(10)});
    EXPECT_EQ(first("SELECT orvex_ven.sq_romaneio.nextval FROM DUAL"), V{std::int64_t(11)});
    EXPECT_EQ(first("SELECT ORVEX_VEN.SQ_ROMANEIO.CURRVAL FROM DUAL"), V{std::int64_t(11)});
    // Created without a schema and then read as ORVEX's, so an unqualified name has to land in
    // ORVEX.
    run("CREATE SEQUENCE SQ_PREFERENCIA_USUARIO");
    EXPECT_EQ(first("SELECT ORVEX.SQ_PREFERENCIA_USUARIO.NEXTVAL FROM DUAL"), V{std::int64_t(1)});
    try {
        first("SELECT ORVEX.SQ_NADA.NEXTVAL FROM DUAL");
        // FAIL returns from the test without throwing, so the handler below sees only the
        // database's own error.
        FAIL();
    } catch (const db::DatabaseError& e) {
        // Oracle's number for a sequence that does not exist, ORA-02289, with a minus sign.
        EXPECT_EQ(e.code(), -2289);
    }
    // CURRVAL belongs to a session: this second one opens the same database but has not called
    // NEXTVAL, so it gets an error although the first session stands at 11.
    auto other = oracle::openOwner(uri);
    std::vector<db::BoundParam> none;
    EXPECT_THROW(other->execute("SELECT ORVEX_VEN.SQ_ROMANEIO.CURRVAL FROM DUAL", none), db::DatabaseError);
}

TEST_F(OracleStatements, DmlInOracleForm) {
    // An empty string is stored as NULL, as in Oracle, which the count below relies on. The
    // parameters are given in lower case and still match :OBS and :DATA.
    run("INSERT INTO ORVEX_VEN.ROMANEIO (SEQUENCIAL_ROMANEIO, OBS, DATA) VALUES (ORVEX_VEN.SQ_ROMANEIO.NEXTVAL, :OBS, "
        ":DATA)",
        {{"obs", std::string("")}, {"data", date(2024, 5, 1, 8)}});
    EXPECT_EQ(
        first("SELECT COUNT(*) FROM ORVEX_VEN.ROMANEIO WHERE OBS IS NULL AND DATA = :D", {{"D", date(2024, 5, 1, 8)}}),
        V{std::int64_t(1)});
    auto upd = run("UPDATE ORVEX_VEN.ROMANEIO R SET R.OBS = 'x' || R.SEQUENCIAL_ROMANEIO WHERE R.CODIGO_EMPRESA = :E",
                   {{"E", std::int64_t(1)}});
    // The row inserted above was given no CODIGO_EMPRESA, so only the two fixture rows are
    // counted.
    EXPECT_EQ(upd.rowsAffected, 2);
    EXPECT_EQ(first("SELECT OBS FROM ORVEX_VEN.ROMANEIO WHERE SEQUENCIAL_ROMANEIO = 2"), V{std::string("x2")});
    // Oracle allows DELETE without FROM.
    EXPECT_EQ(run("DELETE ORVEX_VEN.ROMANEIO WHERE SEQUENCIAL_ROMANEIO = 2").rowsAffected, 1);
    EXPECT_EQ(run("UPDATE DUAL SET DUMMY = DUMMY").rowsAffected, 1);
}

TEST_F(OracleStatements, TextParametersAreReadAsTheirDeclaredType) {
    // The declared type decides how the text is read: the day comes first, so this is 10 February,
    // and the comma is the decimal mark, so 1500,5 is 1500.5.
    std::vector<db::BoundParam> p{{"D", std::string("10/02/2024"), DataType::DateTime},
                                  {"P", std::string("1500,5"), DataType::Float}};
    EXPECT_EQ(s->execute("SELECT COUNT(*) FROM ORVEX_VEN.ROMANEIO WHERE DATA = :D AND PESO = :P", p).rows[0][0],
              V{std::int64_t(1)});
    // NVL over a DATE column has to stay a date, in its type as well as in its value.
    auto rs = run("SELECT NVL(DATA, SYSDATE) QUANDO FROM ORVEX_VEN.ROMANEIO WHERE SEQUENCIAL_ROMANEIO = 1");
    EXPECT_EQ(rs.columns[0].type, DataType::DateTime);
    EXPECT_EQ(rs.rows[0][0], V{date(2024, 2, 10)});
}

// Text is read as a date or number when the other side is one, and stays text when the other side
// is text.
TEST_F(OracleStatements, DatesAndNumbersWrittenAsTextCompareAsTheOtherSide) {
    EXPECT_EQ(first("SELECT COUNT(*) FROM ORVEX_VEN.ROMANEIO WHERE TRUNC(DATA) BETWEEN '01/02/2024' AND '10/02/2024'"),
              V{std::int64_t(1)});
    // The text may stand on the left as well; row 1, dated 10 February, falls before it.
    EXPECT_EQ(first("SELECT SEQUENCIAL_ROMANEIO FROM ORVEX_VEN.ROMANEIO WHERE '11/02/2024' <= DATA"),
              V{std::int64_t(2)});
    EXPECT_EQ(first("SELECT COUNT(*) FROM ORVEX_VEN.ROMANEIO WHERE DATA + 1 = '11/02/2024 00:00:00'"),
              V{std::int64_t(1)});
    // CARACTER holds text, so a value that looks like a date must be compared letter by letter,
    // also when the other side is put together with ||.
    run("INSERT INTO ORVEX.CLAUSULA_IN (CHAVE, CARACTER) VALUES (1, '10/02/2024')");
    EXPECT_EQ(first("SELECT COUNT(*) FROM ORVEX.CLAUSULA_IN WHERE CARACTER = '10/02/2024'"), V{std::int64_t(1)});
    EXPECT_EQ(first("SELECT COUNT(*) FROM ORVEX.CLAUSULA_IN WHERE CARACTER = '1' || '0/02/2024'"), V{std::int64_t(1)});
    // The dot groups thousands and the comma marks decimals, so '1.500,5' is 1500.5.
    EXPECT_EQ(first("SELECT COUNT(*) FROM ORVEX_VEN.ROMANEIO WHERE NVL(PESO, 0) = '1.500,5'"), V{std::int64_t(1)});
    // As numbers 1500.5 is above 900; as text "1500.5" sorts before "900" and the row would be
    // lost.
    EXPECT_EQ(first("SELECT COUNT(*) FROM (SELECT NVL(PESO, 0) P FROM ORVEX_VEN.ROMANEIO) X WHERE P > '900'"),
              V{std::int64_t(1)});
    // '8x' is no number; here the comparison matches nothing instead of raising an error.
    EXPECT_EQ(first("SELECT COUNT(*) FROM ORVEX_VEN.ROMANEIO WHERE OBS = '800' OR PESO = '8x'"), V{std::int64_t(0)});
}

TEST_F(OracleStatements, ReturningIntoWritesOutputParameters) {
    // The output parameter starts empty; execute fills it in this same vector, so the test reads p
    // afterwards.
    std::vector<db::BoundParam> p{{"OBS", std::string("nova")},
                                  {"ID", V{}, DataType::Integer, db::ParamDirection::Output}};
    s->execute(
        "INSERT INTO ORVEX_VEN.ROMANEIO (SEQUENCIAL_ROMANEIO, OBS) VALUES (ORVEX_VEN.SQ_ROMANEIO.NEXTVAL, :OBS) "
        "RETURNING SEQUENCIAL_ROMANEIO INTO :ID",
        p);
    // The sequence's first number, used for the new row's key, comes back through :ID.
    EXPECT_EQ(p[1].value, V{std::int64_t(10)});
    std::vector<db::BoundParam> q{{"D", V{}, DataType::DateTime, db::ParamDirection::Output}};
    s->execute("UPDATE ORVEX_VEN.ROMANEIO SET PESO = PESO WHERE SEQUENCIAL_ROMANEIO = 1 RETURNING DATA INTO :D", q);
    EXPECT_EQ(q[0].value, V{date(2024, 2, 10)});
}

// These parameters are bound as plain strings, so the column being written to decides the
// conversion.
TEST_F(OracleStatements, TextWrittenToDateAndNumberColumnsIsConverted) {
    run("INSERT INTO ORVEX.CLAUSULA_IN ( CHAVE , DATA ) VALUES ( :CHAVE , :DADOS )",
        {{"CHAVE", std::int64_t(1)}, {"DADOS", std::string("25/12/2024")}});
    run("INSERT INTO ORVEX.CLAUSULA_IN ( CHAVE , NUMERO ) VALUES ( :CHAVE , :DADOS )",
        {{"CHAVE", std::int64_t(1)}, {"DADOS", std::string("1,5")}});
    EXPECT_EQ(first("SELECT DATA FROM ORVEX.CLAUSULA_IN WHERE CHAVE = 1 AND DATA IS NOT NULL"), V{date(2024, 12, 25)});
    EXPECT_EQ(first("SELECT NUMERO FROM ORVEX.CLAUSULA_IN WHERE CHAVE = 1 AND NUMERO IS NOT NULL"), V{1.5});
    // Text that cannot be read as a number is refused on writing, not stored as it is.
    EXPECT_THROW(run("INSERT INTO ORVEX.CLAUSULA_IN (CHAVE, NUMERO) VALUES (1, 'abc')"), db::DatabaseError);
}

TEST_F(OracleStatements, WorkTablesAreSeparatePerSession) {
    run("CREATE INDEX ORVEX.IX_CLAUSULA_IN_CHAVE ON ORVEX.CLAUSULA_IN (CHAVE)");
    run("INSERT INTO ORVEX.CLAUSULA_IN (CHAVE, NUMERO) VALUES (2, 10)");
    auto other = oracle::openOwner(uri);
    std::vector<db::BoundParam> none;
    // The first session has already inserted a row, which this one must not see.
    EXPECT_EQ(other->execute("SELECT COUNT(*) FROM ORVEX.CLAUSULA_IN", none).rows[0][0], V{std::int64_t(0)});
    other->execute("INSERT INTO ORVEX.CLAUSULA_IN (CHAVE, NUMERO) VALUES (2, 20)", none);
    // Both sessions hold a row with CHAVE 2, so a shared table would lose the 20 checked next.
    run("DELETE ORVEX.CLAUSULA_IN WHERE CHAVE = :Chave", {{"Chave", std::int64_t(2)}});
    EXPECT_EQ(other->execute("SELECT NUMERO FROM ORVEX.CLAUSULA_IN", none).rows[0][0], V{20.0});
    // Dropping the table removes its definition too: a session opened afterwards no longer finds
    // it.
    run("DROP TABLE ORVEX.CLAUSULA_IN");
    EXPECT_THROW(oracle::openOwner(uri)->execute("SELECT * FROM ORVEX.CLAUSULA_IN", none), db::DatabaseError);
}

TEST_F(OracleStatements, TransactionsAndCommitStatements) {
    s->startTransaction();
    run("DELETE FROM ORVEX_VEN.ROMANEIO");
    s->rollback();
    EXPECT_EQ(first("SELECT COUNT(*) FROM ORVEX_VEN.ROMANEIO"), V{std::int64_t(2)});
    s->startTransaction();
    run("DELETE ORVEX_VEN.ROMANEIO WHERE SEQUENCIAL_ROMANEIO = 1");
    // COMMIT sent as a statement has to end the transaction that startTransaction opened, so that
    // inTransaction agrees with the database.
    run("COMMIT");
    EXPECT_FALSE(s->inTransaction());
    EXPECT_EQ(first("SELECT COUNT(*) FROM ORVEX_VEN.ROMANEIO"), V{std::int64_t(1)});
}

TEST_F(OracleStatements, ViewsAndIndexesInOracleForm) {
    // SQLite has no tablespaces, so the TABLESPACE clause must be accepted without reaching it.
    run("CREATE INDEX ORVEX_VEN.IX_ROMANEIO_EMPRESA ON ORVEX_VEN.ROMANEIO (CODIGO_EMPRESA) TABLESPACE DADOS");
    run("CREATE OR REPLACE VIEW ORVEX_MAT.V_ROMANEIO AS SELECT SEQUENCIAL_ROMANEIO, DATA, OBS || '!' TEXTO "
        "FROM ORVEX_VEN.ROMANEIO");
    // Only the ending differs from the first definition, so "segunda?" below proves that the view
    // was replaced.
    run("CREATE OR REPLACE VIEW ORVEX_MAT.V_ROMANEIO AS SELECT SEQUENCIAL_ROMANEIO, DATA, OBS || '?' TEXTO "
        "FROM ORVEX_VEN.ROMANEIO");
    auto rs = run("SELECT DATA, TEXTO FROM ORVEX_MAT.V_ROMANEIO WHERE SEQUENCIAL_ROMANEIO = 2");
    EXPECT_EQ(rs.columns[0].type, DataType::DateTime);
    EXPECT_EQ(rs.rows[0][1], V{std::string("segunda?")});
}

TEST_F(OracleStatements, MergeUpdatesMatchedRowsAndInsertsTheOthers) {
    run("CREATE TABLE ORVEX_VEN.DISTRIBUICAO (ID NUMBER(10) DEFAULT 0 NOT NULL, ROMANEIO NUMBER(10) "
        "REFERENCES ORVEX_VEN.ROMANEIO (SEQUENCIAL_ROMANEIO) ON DELETE CASCADE, QTDE NUMBER, CRIADO DATE DEFAULT "
        "SYSDATE)");
    // CRIADO is left out here and in the MERGE insert, so both rows depend on the SYSDATE default;
    // the last count checks it.
    run("INSERT INTO ORVEX_VEN.DISTRIBUICAO (ID, ROMANEIO, QTDE) VALUES (100, 1, 3)");
    // Romaneio 1 already has a row, whose QTDE goes from 3 to 4. Romaneio 2 has none and gets a
    // new row with QTDE 0.
    const char* merge =
        "MERGE INTO ORVEX_VEN.DISTRIBUICAO D USING (SELECT SEQUENCIAL_ROMANEIO FROM ORVEX_VEN.ROMANEIO "
        "WHERE CODIGO_EMPRESA = :E) R ON (D.ROMANEIO = R.SEQUENCIAL_ROMANEIO) "
        "WHEN MATCHED THEN UPDATE SET D.QTDE = D.QTDE + 1 "
        "WHEN NOT MATCHED THEN INSERT (ID, ROMANEIO, QTDE) VALUES (ORVEX_VEN.SQ_ROMANEIO.NEXTVAL, "
        "R.SEQUENCIAL_ROMANEIO, 0)";
    run(merge, {{"E", std::int64_t(1)}});
    auto rs = run("SELECT ID, ROMANEIO, QTDE FROM ORVEX_VEN.DISTRIBUICAO ORDER BY ROMANEIO");
    ASSERT_EQ(rs.rows.size(), 2u);
    EXPECT_EQ(rs.rows[0][2], V{4.0});
    // The sequence's first number, so the matched row has used none up.
    EXPECT_EQ(rs.rows[1][0], V{std::int64_t(10)});
    EXPECT_EQ(rs.rows[1][2], V{0.0});
    EXPECT_EQ(first("SELECT COUNT(*) FROM ORVEX_VEN.DISTRIBUICAO WHERE CRIADO IS NOT NULL"), V{std::int64_t(2)});
}

TEST_F(OracleStatements, AnalyticCountDistinctAndLockingClauses) {
    // SQLite refuses DISTINCT in a window function and knows no FOR UPDATE, yet the statement must
    // run. Both rows share one company: one distinct value, two rows in the partition.
    auto rs =
        run("SELECT COUNT(DISTINCT(R.CODIGO_EMPRESA)) OVER() EMPRESAS, COUNT(*) over(PARTITION BY R.CODIGO_EMPRESA) N "
            "FROM ORVEX_VEN.ROMANEIO R FOR UPDATE NOWAIT");
    ASSERT_EQ(rs.rows.size(), 2u);
    EXPECT_EQ(rs.rows[0][0], V{std::int64_t(1)});
    EXPECT_EQ(rs.rows[0][1], V{std::int64_t(2)});
    // Two rows joined with themselves make 4 pairs; MINUS takes that 4 away, and with no row left
    // first gives an empty Value.
    EXPECT_EQ(first("SELECT COUNT(*) FROM ORVEX_VEN.ROMANEIO R1, ORVEX_VEN.ROMANEIO R2 MINUS SELECT 4 FROM DUAL"), V{});
}

TEST_F(OracleStatements, FailuresCarrySqliteMessageAndOriginalText) {
    // The trailing comment is part of the text that the error message must quote unchanged.
    const std::string sql = "SELECT NADA FROM ORVEX_VEN.ROMANEIO /*PRG#270*/";
    try {
        run(sql);
        FAIL();
    } catch (const db::DatabaseError& e) {
        EXPECT_NE(std::string(e.what()).find("no such column"), std::string::npos);
        EXPECT_NE(std::string(e.what()).find(sql), std::string::npos);
    }
    try {
        run("INSERT INTO ORVEX_VEN.ROMANEIO (SEQUENCIAL_ROMANEIO) VALUES (1)");
        FAIL();
    } catch (const db::DatabaseError& e) {
        // Row 1 exists already; -1 is Oracle's ORA-00001, a broken unique constraint.
        EXPECT_EQ(e.code(), -1);
    }
    EXPECT_THROW(run("SELECT 'unterminated FROM DUAL"), db::DatabaseError);
    EXPECT_THROW(run("SELECT x FROM ORVEX_VEN.NAO_EXISTE"), db::DatabaseError);
    // A parameter that was given no value is an error, not a NULL.
    EXPECT_THROW(run("SELECT 1 FROM DUAL WHERE :FALTA = 1"), db::DatabaseError);
}

TEST_F(OracleStatements, CachedStatementsFollowSchemaChanges) {
    const char* all = "SELECT * FROM ORVEX_RH.FUNCIONARIO";
    // Runs the statement once before the table changes, so that the same text afterwards would
    // expose a remembered column list.
    EXPECT_EQ(run(all).columns.size(), 3u);
    run("ALTER TABLE ORVEX_RH.FUNCIONARIO ADD ATIVO NUMBER(1)");
    // Oracle takes one column bare or several in parentheses; together the two statements bring
    // the count from 3 to 6.
    run("ALTER TABLE ORVEX_RH.FUNCIONARIO ADD (ADMISSAO DATE, SETOR VARCHAR2(20) DEFAULT 'A')");
    auto rs = run(all);
    ASSERT_EQ(rs.columns.size(), 6u);
    EXPECT_EQ(rs.columns[3].name, "ATIVO");
    EXPECT_EQ(rs.columns[4].type, DataType::DateTime);
    // The employee that was there before the change gets the new column's default.
    EXPECT_EQ(rs.rows[0][5], V{std::string("A")});
}

TEST_F(OracleStatements, RepeatedStatementsReuseTheirTranslation) {
    // The first run and the two repeats bind :ID afresh and have to find the same row.
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(
            first("SELECT OBS FROM ORVEX_VEN.ROMANEIO WHERE SEQUENCIAL_ROMANEIO = :ID", {{"ID", std::int64_t(2)}}),
            V{std::string("segunda")});
}

}  // namespace
