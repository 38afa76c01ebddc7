// Generic look-ups, configuration values, sequences, the key list table and
// the small business checks.
#include "dbutil/U_Global_Library.h"
#include "platform/db/Convert.h"
#include "platform/db/Params.h"
#include "platform/forms/testing/QtTestApp.h"
#include "platform/forms/testing/ScriptedUi.h"
#include "tests/dbutil/DbutilDatabase.h"

#include <QBuffer>
#include <QDate>
#include <QImage>

#include <gtest/gtest.h>

namespace {

// Adds two companies to the database. Company 1 has every column used here filled, while company 2
// has a null CGC and no activity, which gives the tests both null columns and, with other codes,
// missing rows. The inserts go through exec, so the recorded statements are still empty when a
// test begins.
class Lookups : public dbutil::test::DbutilDatabase {
protected:
    void SetUp() override {
        // Must run first, since exec needs the session that the base class sets up.
        DbutilDatabase::SetUp();
        exec(
            "INSERT INTO ORVEX_FIS.EMPRESA (CODIGO_EMPRESA, RAZAO_SOCIAL, CGC, RAMO_ATIVIDADE) "
            "VALUES (1, 'FRIGORÍFICO VALE DO RIO LTDA', '12.345.678/0001-90', 'FRIG')");
        exec("INSERT INTO ORVEX_FIS.EMPRESA (CODIGO_EMPRESA, RAZAO_SOCIAL, CGC) VALUES (2, 'SERRA AZUL S.A.', NULL)");
    }
    // The statement the routine sent last.
    std::string lastStatement() const { return statements().empty() ? "" : statements().back(); }
};

TEST_F(Lookups, RetornaCampoIsOneLineOrTwoWithTheCondition) {
    // The key travels as a bound parameter, so its value does not appear in the SQL text checked
    // below.
    EXPECT_EQ(RetornaCampo("ORVEX_FIS.EMPRESA", "RAZAO_SOCIAL", "CODIGO_EMPRESA", "", db::Value(std::int64_t(1))),
              db::Value("FRIGORÍFICO VALE DO RIO LTDA"));
    EXPECT_EQ(lastStatement(), "SELECT RAZAO_SOCIAL FROM ORVEX_FIS.EMPRESA WHERE CODIGO_EMPRESA = :1");
    // The extra condition goes on a second line in parentheses, so an OR inside it could not widen
    // the key test. The key is given as 1.0 here and still finds company 1.
    EXPECT_EQ(RetornaCampo("ORVEX_FIS.EMPRESA", "CGC", "CODIGO_EMPRESA", "RAMO_ATIVIDADE = 'FRIG'", db::Value(1.0)),
              db::Value("12.345.678/0001-90"));
    EXPECT_EQ(lastStatement(),
              "SELECT CGC FROM ORVEX_FIS.EMPRESA WHERE CODIGO_EMPRESA = :1\nAND (RAMO_ATIVIDADE = 'FRIG')");
    // Company 2 fails the condition, so no row is found and the result is null, not an error.
    EXPECT_TRUE(db::isNull(RetornaCampo("ORVEX_FIS.EMPRESA", "CGC", "CODIGO_EMPRESA", "RAMO_ATIVIDADE = 'FRIG'",
                                        db::Value(std::int64_t(2)))));
    // There is no company 3; the key is text this time.
    EXPECT_TRUE(db::isNull(RetornaCampo("ORVEX_FIS.EMPRESA", "CGC", "CODIGO_EMPRESA", "", db::Value("3"))));
}

TEST_F(Lookups, RetornaCamposGivesTypedEntriesHoldingText) {
    // The field list is split at commas and surrounding blanks are dropped: the uneven spacing
    // here still gives three clean names.
    std::unique_ptr<db::Params> values = RetornaCampos("ORVEX_FIS.EMPRESA", "CODIGO_EMPRESA, RAZAO_SOCIAL,CGC",
                                                       "CODIGO_EMPRESA", "", db::Value(std::int64_t(2)));
    ASSERT_TRUE(values);
    ASSERT_EQ(values->count(), 3u);
    EXPECT_EQ((*values)[0].name(), "CODIGO_EMPRESA");
    EXPECT_EQ((*values)[0].paramType(), db::ParamType::InputOutput);
    // The entry keeps a non-text type from its column although the value it holds is the text
    // \"2\".
    EXPECT_NE((*values)[0].dataType(), db::DataType::String);
    EXPECT_EQ((*values)[0].value(), db::Value("2"));
    EXPECT_EQ((*values)[1].value(), db::Value("SERRA AZUL S.A."));
    EXPECT_EQ((*values)[2].name(), "CGC");
    // A null column becomes empty text here, whereas RetornaCampo returns null for it.
    EXPECT_EQ((*values)[2].value(), db::Value(""));
    // Without a matching row the pointer itself is empty, so callers must test it before reading
    // entries.
    EXPECT_FALSE(RetornaCampos("ORVEX_FIS.EMPRESA", "CGC", "CODIGO_EMPRESA", "", db::Value(std::int64_t(9))));
}

TEST_F(Lookups, NamesThatAreNotIdentifiersAreRefusedBeforeAnyStatement) {
    const db::Value key(std::int64_t(1));
    // Pairs a call with the text its error must quote. The bad name is tried in turn as table,
    // field, key, field list, configuration column and sequence. For the empty table name the
    // expected text is a pair of quotation marks.
    const struct {
        std::function<void()> call;
        const char* named;
    } cases[] = {
        {[&] { RetornaCampo("ORVEX_FIS.EMPRESA E, DUAL", "CGC", "CODIGO_EMPRESA", "", key); },
         "ORVEX_FIS.EMPRESA E, DUAL"},
        {[&] { RetornaCampo("ORVEX_FIS.EMPRESA", "(SELECT 1 FROM DUAL)", "CODIGO_EMPRESA", "", key); },
         "(SELECT 1 FROM DUAL)"},
        {[&] { RetornaCampo("ORVEX_FIS.EMPRESA", "CGC", "1 = 1 OR CODIGO_EMPRESA", "", key); },
         "1 = 1 OR CODIGO_EMPRESA"},
        {[&] { RetornaCampo("", "CGC", "CODIGO_EMPRESA", "", key); }, "\"\""},
        {[&] { RetornaCampos("ORVEX_FIS.EMPRESA", "CGC, ", "CODIGO_EMPRESA", "", key); }, "CGC, "},
        {[&] { RetornaCampos("ORVEX_FIS.EMPRESA", "CGC; DROP", "CODIGO_EMPRESA", "", key); }, "CGC; DROP"},
        {[&] { RetornaConfiguracao("1 FROM DUAL --"); }, "1 FROM DUAL --"},
        {[&] { RetornaProximoValorSequencia("ORVEX.SQ_PREFERENCIA_USUARIO.NEXTVAL, USER"); },
         "ORVEX.SQ_PREFERENCIA_USUARIO.NEXTVAL, USER"},
    };
    for (const auto& c : cases) {
        try {
            c.call();
            ADD_FAILURE() << "accepted " << c.named;
        } catch (const std::runtime_error& e) {
            // The message has to show the rejected name, so that a wrong call can be found from
            // the error alone.
            EXPECT_NE(std::string(e.what()).find(c.named), std::string::npos) << e.what();
            EXPECT_NE(std::string(e.what()).find("inválido"), std::string::npos) << e.what();
        }
    }
    // Names are placed in the SQL text itself and cannot be bound, so the check must come before
    // anything is sent.
    EXPECT_TRUE(statements().empty());
}

TEST_F(Lookups, ConfigurationIsTheFirstRowOrNull) {
    EXPECT_TRUE(db::isNull(RetornaConfiguracao("LIMITE_ITENS_PEDIDO")));
    exec("INSERT INTO ORVEX.CONFIG_ORVEX (LIMITE_ITENS_PEDIDO, FORMA_FATURAMENTO) VALUES (200, 'P')");
    EXPECT_EQ(db::toText(RetornaConfiguracao("LIMITE_ITENS_PEDIDO")), "200");
    // The column name is accepted in lower case.
    EXPECT_EQ(RetornaConfiguracao("forma_faturamento"), db::Value("P"));
    // This is a well-formed identifier, so it passes the name check and the database is what
    // rejects it.
    EXPECT_THROW(RetornaConfiguracao("COLUNA_QUE_NAO_EXISTE"), db::DatabaseError);
}

TEST_F(Lookups, SequenceValuesAndAMissingSequence) {
    // Blanks around the name are ignored. The next call is compared with this value plus one, so
    // the test does not depend on where the sequence starts.
    const double first = RetornaProximoValorSequencia(" ORVEX.SQ_PREFERENCIA_USUARIO ");
    EXPECT_EQ(RetornaProximoValorSequencia("ORVEX.SQ_PREFERENCIA_USUARIO"), first + 1);
    try {
        RetornaProximoValorSequencia("  ORVEX.SQ_INEXISTENTE ");
        FAIL();
    } catch (const std::runtime_error& e) {
        // The message shows the name without the blanks it was passed with.
        EXPECT_STREQ(e.what(), "Sequence ORVEX.SQ_INEXISTENTE não existe!");
    }
}

TEST_F(Lookups, InsereClausulaInPutsEachKindInItsColumn) {
    // Pairs a Qt value with the column it must land in and the value read back. Integers and
    // floating numbers go to NUMERO, dates with or without time to DATA, and strings and byte
    // arrays to CARACTER.
    const struct {
        QVariant value;
        const char* column;
        db::Value stored;
    } cases[] = {
        {QVariant::fromValue(short(7)), "NUMERO", db::Value(std::int64_t(7))},
        {QVariant(123456), "NUMERO", db::Value(std::int64_t(123456))},
        {QVariant::fromValue(uchar(255)), "NUMERO", db::Value(std::int64_t(255))},
        {QVariant(2.5f), "NUMERO", db::Value(2.5)},
        {QVariant(1234.75), "NUMERO", db::Value(1234.75)},
        {QVariant(QDate(2024, 2, 29)), "DATA", db::Value(db::DateTime{double(db::dayNumber(2024, 2, 29))})},
        {QVariant(QDateTime(QDate(2024, 3, 1), QTime(18, 30))), "DATA",
         db::Value(db::DateTime{double(db::dayNumber(2024, 3, 1)) + 0.770833333333333})},
        {QVariant(QString("São José")), "CARACTER", db::Value("São José")},
        {QVariant(QByteArray("ABC")), "CARACTER", db::Value("ABC")},
    };
    // Clearing a key that has no rows is allowed.
    LimpaClausulaIn(5);
    for (const auto& c : cases) {
        // Removes the row of the previous pass, so the query below finds exactly one.
        LimpaClausulaIn(1);
        InsereClausulaIn(1, c.value);
        auto rs = exec(std::string("SELECT ") + c.column + " FROM ORVEX.CLAUSULA_IN WHERE CHAVE = 1");
        ASSERT_EQ(rs.rows.size(), 1u) << c.column;
        const db::Value& got = rs.rows[0][0];
        // Dates are counted in days with the time as a fraction: 18:30 is 18.5 / 24 = 0.770833.
        // The tolerance of 1e-6 day, about 0.09 seconds, absorbs rounding.
        if (std::holds_alternative<db::DateTime>(c.stored))
            EXPECT_NEAR(std::get<db::DateTime>(got).days, std::get<db::DateTime>(c.stored).days, 1e-6);
        else EXPECT_EQ(db::toText(got), db::toText(c.stored)) << c.column;
    }
    // The list is selected by key, and clearing one key leaves the others.
    InsereClausulaIn(5, QVariant(10));
    InsereClausulaIn(5, QVariant(20));
    EXPECT_EQ(db::toText(value("SELECT COUNT(*) FROM ORVEX.CLAUSULA_IN WHERE CHAVE = 5")), "2");
    // Key 1 still holds the row of the last pass. Once it is gone, the two rows left in the table
    // are those of key 5.
    LimpaClausulaIn(1);
    EXPECT_EQ(db::toText(value("SELECT COUNT(*) FROM ORVEX.CLAUSULA_IN")), "2");
    // The intended use, as a subquery: 1 + 9 = 10 is in the list of 10 and 20, 2 + 9 = 11 is not,
    // so one company matches.
    EXPECT_EQ(db::toText(value("SELECT COUNT(*) FROM ORVEX_FIS.EMPRESA WHERE CODIGO_EMPRESA + 9 IN "
                               "(SELECT NUMERO FROM ORVEX.CLAUSULA_IN WHERE CHAVE = 5)")),
              "1");
}

TEST_F(Lookups, InsereClausulaInRefusesOtherKindsWithoutTouchingTheDatabase) {
    // The type decides, not the value: 5 would fit the column, yet 64-bit and unsigned variants
    // are refused, as are booleans, empty variants and lists.
    for (const QVariant& value :
         {QVariant(true), QVariant(qint64(5)), QVariant(quint64(5)), QVariant(5u), QVariant::fromValue(ushort(5)),
          QVariant(), QVariant::fromValue(nullptr), QVariant(QStringList{"a"})}) {
        try {
            InsereClausulaIn(1, value);
            ADD_FAILURE() << value.typeName();
        } catch (const std::runtime_error& e) {
            EXPECT_STREQ(e.what(), "Tipo de dado inválido!");
        }
    }
    // The type is checked before anything is sent, so a refused value leaves no trace in the list.
    EXPECT_TRUE(statements().empty());
}

TEST_F(Lookups, CompanyActivityAndLogo) {
    EXPECT_EQ(RetornaRamoAtividade(1), "FRIG");
    // A company without an activity and, below, a company that does not exist both give empty
    // text.
    EXPECT_EQ(RetornaRamoAtividade(2), "");
    EXPECT_EQ(RetornaRamoAtividade(3), "");

    // RetornaLogotipoEmpresa takes no argument; it depends on the current company set here in the
    // database package.
    exec("BEGIN ORVEX.PKG_ORVEX.SET_EMPRESA(1); END;");
    EXPECT_FALSE(RetornaLogotipoEmpresa());  // null picture
    // Width and height differ, so swapping them would be noticed, and BMP keeps the colour exact
    // for the pixel check.
    QImage picture(8, 4, QImage::Format_RGB32);
    picture.fill(Qt::red);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    picture.save(&buffer, "BMP");
    std::vector<db::BoundParam> logo{{"LOGO", db::Blob{bytes.toStdString()}, db::DataType::Blob}};
    exec("UPDATE ORVEX_FIS.EMPRESA SET LOGOTIPO = :LOGO WHERE CODIGO_EMPRESA = 1", logo);
    std::unique_ptr<QImage> read = RetornaLogotipoEmpresa();
    ASSERT_TRUE(read);
    EXPECT_EQ(read->size(), QSize(8, 4));
    EXPECT_EQ(read->pixelColor(3, 2), QColor(Qt::red));

    // Bytes that cannot be decoded as an image give an empty pointer like a null picture does,
    // with no exception.
    std::vector<db::BoundParam> junk{{"LOGO", db::Blob{"not a picture"}, db::DataType::Blob}};
    exec("UPDATE ORVEX_FIS.EMPRESA SET LOGOTIPO = :LOGO WHERE CODIGO_EMPRESA = 1", junk);
    EXPECT_FALSE(RetornaLogotipoEmpresa());
    exec("BEGIN ORVEX.PKG_ORVEX.SET_EMPRESA(3); END;");
    EXPECT_FALSE(RetornaLogotipoEmpresa());  // no row
}

// Adds an active and an inactive record of each kind: categories 1 and 4, entities 101 and 105.
// Codes outside these stand for unknown records.
class BusinessChecks : public Lookups {
protected:
    void SetUp() override {
        Lookups::SetUp();
        forms::testing::ensureQtApplication();
        exec(
            "INSERT INTO ORVEX_VEN.CATEGORIA_PEDIDO (SEQUENCIAL_CATEGORIA_PEDIDO, DESCRICAO, ATIVA) VALUES (1, "
            "'VENDA', 1)");
        exec(
            "INSERT INTO ORVEX_VEN.CATEGORIA_PEDIDO (SEQUENCIAL_CATEGORIA_PEDIDO, DESCRICAO, ATIVA) "
            "VALUES (4, 'TRANSFERÊNCIA', 0)");
        exec("INSERT INTO ORVEX_VEN.ENTIDADE (ID_ENTIDADE, NOME, ATIVA) VALUES (101, 'BOA COMPRA', 1)");
        exec("INSERT INTO ORVEX_VEN.ENTIDADE (ID_ENTIDADE, NOME, ATIVA) VALUES (105, 'SABOR DO SUL', 0)");
    }
    forms::testing::ScriptedUi ui;
};

TEST_F(BusinessChecks, CategoriaPedidoAtivaExplainsEachRefusal) {
    // Zero is accepted without a query. The statement check has to follow directly, because the
    // next call does send one.
    EXPECT_TRUE(CategoriaPedidoAtiva(0));
    EXPECT_TRUE(statements().empty());
    EXPECT_TRUE(CategoriaPedidoAtiva(1));
    EXPECT_TRUE(ui.messages().empty());

    // The refusal shows a message, so its answer must be queued before the call.
    ui.answer(forms::mrOk);
    EXPECT_FALSE(CategoriaPedidoAtiva(9));
    EXPECT_EQ(ui.lastMessage().text, "Categoria não cadastrada!");
    EXPECT_EQ(ui.lastMessage().caption, "Atenção");
    EXPECT_EQ(ui.lastMessage().kind, forms::MsgKind::warning);

    ui.answer(forms::mrOk);
    // Category 4 exists but is inactive, which is reported as an error, while the unknown category
    // 9 gave a warning.
    EXPECT_FALSE(CategoriaPedidoAtiva(4));
    EXPECT_EQ(ui.lastMessage().text, "Atenção! Esta categoria está desativada!");
    EXPECT_EQ(ui.lastMessage().caption, "Atenção");
    EXPECT_EQ(ui.lastMessage().kind, forms::MsgKind::error);
}

TEST_F(BusinessChecks, EntidadeAtivaIsZeroForInactiveAndUnknown) {
    EXPECT_EQ(EntidadeAtiva(101), 1);
    EXPECT_EQ(EntidadeAtiva(105), 0);
    // An unknown entity gives the same 0 as an inactive one, so the result cannot tell them apart.
    EXPECT_EQ(EntidadeAtiva(999), 0);
}

}  // namespace
