// Loads of re-invoiced orders over an in-memory database and a stand-in
// return-report window: sharing the report's load, the inserted load and its
// plates, each failure's text with the load taken back, relating an order
// once, the undo and the report's re-invoicing state.
#include "loads/U_RomaneioRefaturamento.h"

#include "tests/orders/BoletimOcorrenciaFalso.h"
#include "tests/support/ErpDatabase.h"

#include "platform/db/Convert.h"
#include "platform/db/Field.h"
#include "platform/oracle/Clock.h"

#include <QDate>

#include <stdexcept>
#include <string>

namespace {

using orders_test::BoletimOcorrenciaFalso;

// The same number is written as a literal in the report row that SetUp inserts and in a count of
// the first test, so all three change together.
constexpr int kBoletim = 68100;

// Counts days from 30/12/1899, so 01/01/1900 gives 2. A whole number is midnight and a fraction is
// the time of day.
db::DateTime dia(int y, int m, int d) { return db::DateTime{double(QDate(1899, 12, 30).daysTo(QDate(y, m, d)))}; }

// Each test starts from one report row, the window opened on it and a fixed clock. Several tests
// count whole tables without a filter, so rows added here to the load or relation tables would
// break them.
class RomaneioRefaturamento : public testsupport::ErpDatabase {
protected:
    void SetUp() override {
        ErpDatabase::SetUp();
        // Half a day past midnight is noon. It lets the first test show that the load's date drops
        // the time, and the day differs from the orders' emission date so the two can't be
        // confused.
        oracle::setClockForTests([] { return db::DateTime{dia(2026, 12, 18).days + 0.5}; });
        // The three plates cover different outcomes: one that gets a space, one with a hyphen that
        // is kept, and a null one.
        exec(
            "INSERT INTO ORVEX_VEN.BOLETIM_OCORRENCIA_DEV (ID_BOLETIM_OCORRENCIA_DEV, CODIGO_EMPRESA, OPERACAO,"
            " REFATURAMENTO, PENDENTE_REFATURAMENTO, UF_PLACA, CODIGO_VEICULO, PLACA_VEICULO, PLACA_CARRETA,"
            " PLACA_CARRETA2, NUMERO_LACRE, SEQUENCIAL_TRANSPORTADORA) VALUES (68100, 1, 'D', 1, 1, 'PR', 68,"
            " 'ABC1234', 'DEF-5678', NULL, 'L-68', 6801)");
        janela.abre();
        pedidoRegistro.setDatabaseName("Data_Base");
        pedidoRegistro.sql().setText(
            "SELECT CODIGO_EMPRESA, DATA_EMISSAO, SEQUENCIAL_REGIAO_VENDA FROM ORVEX_VEN.PEDIDO"
            " WHERE SEQUENCIAL_PEDIDO = :P");
    }
    void TearDown() override {
        // An empty function replaces the fixed one, so later tests don't inherit the noon of
        // 18/12/2026.
        oracle::setClockForTests({});
        ErpDatabase::TearDown();
    }
    // Binds nothing, so every value has to be part of the SQL text, including those that replace a
    // :P mark.
    db::ResultSet exec(const std::string& sql) {
        std::vector<db::BoundParam> none;
        return session->execute(sql, none);
    }
    // The marker keeps a null apart from an empty text, but numero() can't parse it and std::stod
    // would throw.
    std::string texto(const std::string& sql) {
        const db::Value v = onlyValue(exec(sql), sql);
        return db::isNull(v) ? "<null>" : db::toText(v);
    }
    double numero(const std::string& sql) { return std::stod(texto(sql)); }
    // An open order of company 1, region 68, emitted on 17/12/2026, with one item.
    void pedido(int seq) {
        // FECHADO 0 and loading order 7 are start values that generating the load must change to 1
        // and 0.
        exec(
            "INSERT INTO ORVEX_VEN.PEDIDO (SEQUENCIAL_PEDIDO, CODIGO_EMPRESA, SITUACAO, FECHADO, ORDEM_CARREGAMENTO,"
            " SEQUENCIAL_REGIAO_VENDA, DATA_EMISSAO) VALUES (" +
            std::to_string(seq) + ", 1, 'A', 0, 7, 68, TO_DATE('17/12/2026', 'DD/MM/YYYY'))");
        // The item key is ten times the order's, so order 68001 gets item 680010 and distinct
        // orders never collide.
        exec(
            "INSERT INTO ORVEX_VEN.ITEM_PEDIDO (SEQUENCIAL_ITEM_PEDIDO, SEQUENCIAL_PEDIDO, SEQUENCIAL_PRODUTO,"
            " EXPEDIDO, QUANTIDADE_EXPEDIDO, QUANTIDADE_PESO) VALUES (" +
            std::to_string(seq * 10) + ", " + std::to_string(seq) + ", 68, 1, 5, 10)");
    }
    // The order form hands the order to the report window, then the load is generated.
    void gera(int seq) {
        // The query is still open from the previous order; it is closed so that the new parameter
        // takes effect on the next open.
        pedidoRegistro.close();
        pedidoRegistro.paramByName("P").setAsFloat(seq);
        pedidoRegistro.open();
        janela.recebePedido(pedidoRegistro);
        loads::GeraRomaneioRefaturamento(seq, kBoletim);
    }
    // NVL turns an order without a load into 0, which the failure test relies on.
    double romaneioDe(int seq) {
        return numero("SELECT NVL(SEQUENCIAL_ROMANEIO, 0) FROM ORVEX_VEN.PEDIDO WHERE SEQUENCIAL_PEDIDO = " +
                      std::to_string(seq));
    }
    double contagem(const std::string& tabela, const std::string& onde = "1 = 1") {
        return numero("SELECT COUNT(*) FROM " + tabela + " WHERE " + onde);
    }
    // The fixed text for a run without an exception makes a missing failure show up as a failed
    // comparison.
    std::string erroDe(int seq) {
        try {
            gera(seq);
        } catch (const std::exception& e) {
            return e.what();
        }
        return "<no error>";
    }

    BoletimOcorrenciaFalso janela{kBoletim};
    db::Query pedidoRegistro;
};

TEST_F(RomaneioRefaturamento, TheReportsOrdersShareALoadReleasedAndShippedWithTheTransportData) {
    pedido(68001);
    pedido(68002);
    EXPECT_EQ(loads::RetornaRomaneioRefaturamento(kBoletim), 0);
    gera(68001);
    const double romaneio = romaneioDe(68001);
    ASSERT_GT(romaneio, 0);
    gera(68002);
    EXPECT_EQ(romaneioDe(68002), romaneio);
    EXPECT_EQ(contagem("ORVEX_VEN.ROMANEIO"), 1);
    // The tail shared by the next three checks; it starts with a space because it follows a column
    // list directly.
    const std::string onde = " FROM ORVEX_VEN.ROMANEIO WHERE SEQUENCIAL_ROMANEIO = " + db::toText(db::Value(romaneio));
    EXPECT_EQ(texto("SELECT CODIGO_EMPRESA || '/' || SEQUENCIAL_REGIAO_VENDA || '/' || LIBERADO || '/' || EXPEDIDO ||"
                    " '/' || USUARIO_VISTO" +
                    onde),
              "1/68/1/1/" + texto("SELECT USER FROM DUAL"));
    // The load's date is the clock's day at 00:00, while the exit date matches the order's
    // emission date, one day earlier.
    EXPECT_EQ(texto("SELECT TO_CHAR(DATA, 'DD/MM/YYYY HH24:MI') || ' ' || TO_CHAR(DATA_SAIDA, 'DD/MM/YYYY')" + onde),
              "18/12/2026 00:00 17/12/2026");
    // ABC1234 is stored with a space after the third character and DEF-5678 as it was. NVL names
    // the null plate, which would otherwise vanish in the concatenation.
    EXPECT_EQ(texto("SELECT UF_PLACA || '|' || PLACA_VEICULO || '|' || PLACA_CARRETA || '|' ||"
                    " NVL(PLACA_CARRETA2, 'nula') || '|' || NUMERO_LACRE || '|' || SEQUENCIAL_TRANSPORTADORA || '|' ||"
                    " CODIGO_VEICULO" +
                    onde),
              "PR|ABC 1234|DEF-5678|nula|L-68|6801|68");
    // Both orders closed on the load, out of the loading order, each related once.
    EXPECT_EQ(contagem("ORVEX_VEN.PEDIDO", "FECHADO = 1 AND ORDEM_CARREGAMENTO = 0"), 2);
    EXPECT_EQ(contagem("ORVEX_VEN.BOLETIM_PEDIDO_REFATURADO", "ID_BOLETIM_OCORRENCIA_DEV = 68100"), 2);
}

TEST_F(RomaneioRefaturamento, AnInvoicedFirstOrderOrOneWithACancelledInvoiceClosesTheLoad) {
    struct Caso {
        const char* fecha;
        const char* porque;
    } casos[] = {
        {"UPDATE ORVEX_VEN.PEDIDO SET SITUACAO = 'F' WHERE SEQUENCIAL_PEDIDO = :P", "invoiced"},
        {"INSERT INTO ORVEX_MAT.NOTA_SAIDA (SEQUENCIAL_NOTA_SAIDA, SEQUENCIAL_PEDIDO, SITUACAO) VALUES (:P, :P, 'C')",
         "cancelled invoice"},
    };
    int seq = 68010;
    for (const Caso& c : casos) {
        // Clears the relations of the previous case, so the order created next is the report's
        // first one again.
        exec("DELETE FROM ORVEX_VEN.BOLETIM_PEDIDO_REFATURADO");
        // Each case uses two orders: 68011 and 68012, then 68013 and 68014.
        pedido(++seq);
        gera(seq);
        const double primeira = romaneioDe(seq);
        // An authorised invoice of the first order does not close the load.
        exec("INSERT INTO ORVEX_MAT.NOTA_SAIDA (SEQUENCIAL_NOTA_SAIDA, SEQUENCIAL_PEDIDO, SITUACAO) VALUES (" +
             std::to_string(seq + 500) + ", " + std::to_string(seq) + ", 'A')");
        EXPECT_EQ(loads::RetornaRomaneioRefaturamento(kBoletim), primeira) << c.porque;
        std::string sql = c.fecha;
        // Replaces each :P in turn, twice for the invoice insert, and stops when none is left; the
        // digits put in can't form a new mark.
        for (std::size_t i; (i = sql.find(":P")) != std::string::npos;) sql.replace(i, 2, std::to_string(seq));
        // Removes the authorised invoice, so the statement under test is the only thing that can
        // close the load.
        exec("DELETE FROM ORVEX_MAT.NOTA_SAIDA WHERE SEQUENCIAL_PEDIDO = " + std::to_string(seq));
        exec(sql);
        EXPECT_EQ(loads::RetornaRomaneioRefaturamento(kBoletim), 0) << c.porque;
        pedido(++seq);
        gera(seq);
        EXPECT_GT(romaneioDe(seq), primeira) << c.porque;
    }
}

// Needs no database. Outer spaces are dropped before counting, and the length is in characters:
// ABÇ1234 has seven although Ç takes two bytes in UTF-8. AB-1234 also has seven, but its hyphen
// keeps it unchanged.
TEST(PlacaRefaturamento, SevenCharactersWithoutHyphenGetASpaceOthersAreKept) {
    struct Caso {
        const char *placa, *gravada;
    } casos[] = {
        {"ABC1234", "ABC 1234"}, {" ABC1234 ", "ABC 1234"}, {"ABC-1234", "ABC-1234"}, {"ABC12345", "ABC12345"},
        {"AB-1234", "AB-1234"},  {"ABÇ1234", "ABÇ 1234"},   {"XY1", "XY1"},
    };
    for (const Caso& c : casos) EXPECT_EQ(loads::FormataPlacaRefaturamento(c.placa), c.gravada) << c.placa;
}

TEST_F(RomaneioRefaturamento, WithoutTransportDataTheLoadHasNullTransportColumns) {
    janela.comTransporte = false;
    pedido(68020);
    gera(68020);
    EXPECT_EQ(contagem("ORVEX_VEN.ROMANEIO",
                       "UF_PLACA IS NULL AND PLACA_VEICULO IS NULL AND PLACA_CARRETA IS NULL AND PLACA_CARRETA2 IS NULL"
                       " AND NUMERO_LACRE IS NULL AND SEQUENCIAL_TRANSPORTADORA IS NULL AND CODIGO_VEICULO IS NULL"
                       " AND LIBERADO = 1"),
              1);
}

// The failures hit the load insert, the relation to the report and the update of the order. In the
// last two the load already exists and has to be taken back. The fragments must match the SQL of
// the code under test, so rewording it there means changing them here.
TEST_F(RomaneioRefaturamento, EachFailureHasItsTextAndTakesBackTheLoadItInserted) {
    struct Caso {
        const char* falhaEm;
        const char* texto;
    } casos[] = {
        {"Insert Into /*PRG# 8339*/ ORVEX_VEN.Romaneio", "Problemas ao Gerar o Romaneio! "},
        {"INTO ORVEX_VEN.BOLETIM_PEDIDO_REFATURADO",
         "Problemas ao Relacionar o Pedido Refaturado ao Boletim de Ocorrência! "},
        {"SET FECHADO = 1", "Problemas ao Relacionar o Pedido com o Romaneio! "},
    };
    int seq = 68030;
    for (const Caso& c : casos) {
        pedido(++seq);
        session->failOn = c.falhaEm;
        EXPECT_EQ(erroDe(seq), std::string(c.texto) + "\rORA-03113: end-of-file on communication channel");
        // Cleared before the checks, so the failure can't reach the statements that follow.
        session->failOn.clear();
        EXPECT_EQ(contagem("ORVEX_VEN.ROMANEIO"), 0) << c.falhaEm;
        EXPECT_EQ(romaneioDe(seq), 0) << c.falhaEm;
        EXPECT_EQ(contagem("ORVEX_VEN.BOLETIM_PEDIDO_REFATURADO"), 0) << c.falhaEm;
    }
    // A load already shared by the report stays when a later order fails on it.
    pedido(68040);
    gera(68040);
    pedido(68041);
    session->failOn = "SET FECHADO = 1";
    EXPECT_NE(erroDe(68041), "<no error>");
    session->failOn.clear();
    EXPECT_EQ(contagem("ORVEX_VEN.ROMANEIO"), 1);
    EXPECT_EQ(romaneioDe(68040), loads::RetornaRomaneioRefaturamento(kBoletim));
}

// Calls the relation directly with load numbers that were never generated; the repeated call with
// the same load, order and report must leave one row.
TEST_F(RomaneioRefaturamento, RelatingTheSameOrderTwiceAddsOneRowCommitted) {
    pedido(68050);
    loads::RelacionaPedidoBoletim(68900, 68050, kBoletim);
    loads::RelacionaPedidoBoletim(68900, 68050, kBoletim);
    EXPECT_EQ(contagem("ORVEX_VEN.BOLETIM_PEDIDO_REFATURADO"), 1);
    EXPECT_FALSE(session->inTransaction());
    // Another load of the same order is another relation.
    loads::RelacionaPedidoBoletim(68901, 68050, kBoletim);
    EXPECT_EQ(contagem("ORVEX_VEN.BOLETIM_PEDIDO_REFATURADO"), 2);
}

TEST_F(RomaneioRefaturamento, UndoRunsItsFiveStatementsInOneCommittedBlock) {
    for (bool chave : {false, true}) {
        // The first pass sets the flag to 0, so it is put back to 1; otherwise the second pass
        // couldn't show that it is left alone.
        exec("UPDATE ORVEX_VEN.BOLETIM_OCORRENCIA_DEV SET PENDENTE_REFATURAMENTO = 1");
        const int seq = chave ? 68061 : 68060;
        pedido(seq);
        gera(seq);
        janela.chave = chave;
        // Taken after the load is generated and compared after the undo, so the check doesn't
        // depend on how many loads both passes made.
        const double romaneios = contagem("ORVEX_VEN.ROMANEIO");
        // Drops the statements of the setup, so the first one recorded afterwards is the undo's
        // block.
        session->statements.clear();
        loads::DesfazRefaturamento(seq);
        ASSERT_FALSE(session->statements.empty());
        const std::string bloco = session->statements.front();
        std::size_t ultimo = 0;
        const char* partes[] = {"SET PENDENTE_REFATURAMENTO = 0",
                                "/*PRG# 8321*/ FROM ORVEX_VEN.BOLETIM_PEDIDO_REFATURADO",
                                "SET EXPEDIDO = 0, QUANTIDADE_EXPEDIDO = 0, QUANTIDADE_PESO = 0",
                                "FROM ORVEX_VEN.ITEM_PEDIDO",
                                "FROM ORVEX_VEN.PEDIDO",
                                "COMMIT;"};
        // Each fragment's first occurrence must lie after the previous one, which fixes the order:
        // relation, items, then the order itself, and COMMIT last. With the switch visible, the
        // flag update must be absent.
        for (const char* parte : partes) {
            const std::size_t em = bloco.find(parte);
            if (chave && parte == partes[0]) {
                EXPECT_EQ(em, std::string::npos) << "the switch is visible";
                continue;
            }
            ASSERT_NE(em, std::string::npos) << parte;
            EXPECT_GT(em, ultimo) << parte;
            ultimo = em;
        }
        EXPECT_FALSE(session->inTransaction());
        const std::string onde = "SEQUENCIAL_PEDIDO = " + std::to_string(seq);
        EXPECT_EQ(contagem("ORVEX_VEN.PEDIDO", onde) + contagem("ORVEX_VEN.ITEM_PEDIDO", onde) +
                      contagem("ORVEX_VEN.BOLETIM_PEDIDO_REFATURADO", onde),
                  0);
        EXPECT_EQ(numero("SELECT PENDENTE_REFATURAMENTO FROM ORVEX_VEN.BOLETIM_OCORRENCIA_DEV"), chave ? 1 : 0);
        // The load is the report's and stays.
        EXPECT_EQ(contagem("ORVEX_VEN.ROMANEIO"), romaneios);
    }
}

// Only re-invoicing 1 with pending 0 gives SIM; nulls count as NÃO.
TEST_F(RomaneioRefaturamento, ReportStateReachesTheReportRecordOnlyWhileItIsEdited) {
    struct Caso {
        const char *refaturamento, *pendente;
        const char* descricao;
    } casos[] = {{"1", "0", "SIM"}, {"1", "1", "NÃO"}, {"0", "0", "NÃO"}, {"NULL", "NULL", "NÃO"}};
    db::Dataset& registro = janela.registro;
    for (const Caso& c : casos) {
        // The values are spliced in as text, so NULL becomes the SQL keyword and the same text
        // serves for the comparison below.
        exec(std::string("UPDATE ORVEX_VEN.BOLETIM_OCORRENCIA_DEV SET REFATURAMENTO = ") + c.refaturamento +
             ", PENDENTE_REFATURAMENTO = " + c.pendente);
        janela.abre();
        loads::AtualizaSituacaoRefaturamento();
        EXPECT_EQ(registro.fieldByName("DESC_RAFATURAMENTO").asString(), "----") << "browsing: untouched";
        registro.edit();
        loads::AtualizaSituacaoRefaturamento();
        EXPECT_EQ(registro.fieldByName("DESC_RAFATURAMENTO").asString(), c.descricao) << c.refaturamento << c.pendente;
        const db::Field& pendente = registro.fieldByName("PENDENTE_REFATURAMENTO");
        EXPECT_EQ(pendente.isNull() ? "NULL" : db::toText(pendente.value()), c.pendente);
        // Leaves edit mode without posting, so the next case starts by browsing.
        registro.cancel();
    }
}

}  // namespace
