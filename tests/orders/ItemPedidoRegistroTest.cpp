// The order item record as the order form's item dataset reads and writes
// it: the derived totals, weights and unit counts, the unit kind's "UN"/"KG"
// round trip, and which columns each of the three write statements touches.
#include "orders/ItemPedidoSql.h"
#include "tests/support/ErpDatabase.h"

#include "platform/db/Convert.h"
#include "platform/db/Field.h"
#include "platform/db/Query.h"
#include "platform/db/UpdateSql.h"

#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>

namespace {

// Checks the order item's SQL against a real table: rows go in by plain INSERT, are read back
// through a query built from the orders statements, and in the last test are changed and deleted
// through that same query. The fixture seeds one order and three products whose units of measure
// lead to different pricing rules. A test first inserts its items, then opens the query, then
// reads computed columns by item number. Rows changed by direct SQL show up only after the query
// is opened again. The column test needs no rows, since it takes the statements apart as text.
class ItemPedidoRegistro : public testsupport::ErpDatabase {
protected:
    void SetUp() override {
        ErpDatabase::SetUp();
        // The foreign currency test replaces this country code; the other tests run with it.
        exec("INSERT INTO ORVEX.CONFIG_ORVEX (CODIGO_PAIS_EMPRESA, MOEDA_ESTRANGEIRA1) VALUES (1058, 7)");
        exec(
            "INSERT INTO ORVEX_VEN.PEDIDO (SEQUENCIAL_PEDIDO, CODIGO_EMPRESA, SEQUENCIAL_TABELA_PRECO) VALUES (64001, "
            "1,"
            " 64001)");
        // 64010: weighed in kilograms, 1.0 kg net; 64011: a box of 2.5 kg weighed in KG; 64012: sold by the piece.
        exec(
            "INSERT INTO ORVEX_VEN.PRODUTO (SEQUENCIAL_PRODUTO, CODIGO_PRODUTO, DESCRICAO, CODIGO_UNIDADE_MEDIDA,"
            " PESO_LIQUIDO) VALUES (64010, '64010', 'FRANGO', 'KG', 1)");
        // Its unit is CX but its weight unit is KG, so even a unit item of it is priced by weight:
        // 10 boxes x 2.5 x 4 gives 100.00, where 64012 is priced by the piece and 10 x 1 gives
        // 10.00.
        exec(
            "INSERT INTO ORVEX_VEN.PRODUTO (SEQUENCIAL_PRODUTO, CODIGO_PRODUTO, DESCRICAO, CODIGO_UNIDADE_MEDIDA,"
            " CODIGO_UNIDADE_PESO, PESO_LIQUIDO, QUANTIDADE_EMBALAGEM) VALUES (64011, '64011', 'CAIXA', 'CX', 'KG',"
            " 2.5, 1)");
        exec(
            "INSERT INTO ORVEX_VEN.PRODUTO (SEQUENCIAL_PRODUTO, CODIGO_PRODUTO, DESCRICAO, CODIGO_UNIDADE_MEDIDA,"
            " PESO_LIQUIDO, QUANTIDADE_EMBALAGEM) VALUES (64012, '64012', 'BANDEJA', 'PC', 0.5, 2)");
    }
    void exec(const std::string& sql) {
        std::vector<db::BoundParam> none;
        session->execute(sql, none);
    }
    // Both `colunas` and `valores` are pasted straight after the last fixed entry, so each must
    // start with a comma and list its entries in the same order. `tipo` is quoted here, but text
    // inside `valores` has to bring its own quotes.
    void item(int seq, int produto, const char* tipo, const std::string& colunas, const std::string& valores) {
        exec(
            "INSERT INTO ORVEX_VEN.ITEM_PEDIDO (SEQUENCIAL_ITEM_PEDIDO, SEQUENCIAL_PEDIDO, SEQUENCIAL_PRODUTO,"
            " TIPO_UNIDADE_MEDIDA" +
            colunas + ") VALUES (" + std::to_string(seq) + ", 64001, " + std::to_string(produto) + ", '" + tipo + "'" +
            valores + ")");
    }
    void abre(double indiceDolar = 0) {
        q.close();
        q.setDatabaseName("Data_Base");
        // The declared fields stay on the query between openings, so they are added on the first
        // call only; VALOR_TOTAL stands as the sign that this was done.
        if (!q.findField("VALOR_TOTAL")) orders::DeclaraCamposItemPedido(q);
        q.sql().setText(orders::SqlItemPedidoDetalhe());
        q.paramByName("SEQUENCIAL_PEDIDO").setAsFloat(64001);
        q.paramByName("V_INDICE_DOLAR").setAsFloat(indiceDolar);
        q.open();
    }
    // Moves the query to the item's row before reading, so the current record changes with each
    // call. A missing row is reported but does not stop the test, and a null column reads as 0.
    double campo(int seq, const char* nome) {
        EXPECT_TRUE(q.locate("SEQUENCIAL_ITEM_PEDIDO", {db::Value(double(seq))})) << seq;
        return db::toFloatOrZero(q.fieldByName(nome).value());
    }
    db::Query q{"Q_Item_Pedido"};
};

TEST_F(ItemPedidoRegistro, TotalsWeightsAndUnitsFollowTheItemsKindAndShipping) {
    struct Caso {
        int seq;
        int produto;
        const char* tipo;
        // Extra columns and values for `item`, each starting with a comma.
        std::string colunas, valores;
        // Expected VALOR_TOTAL, PESO_ITEM and QUANTIDADE_ITEM, in that order.
        double total, peso, unidades;
        const char* nota;
    };
    // Shipping does not move all three figures alike. In 64105 the shipped 8 gives the total and
    // the units, while the weight stays 10 x 0.5 = 5. In 64106 the shipped 9.5 gives the total and
    // the weight, while the units stay at the quantity, 10. Compare 64108, not shipped, where 12.5
    // over 2.5 gives 5 units.
    const Caso casos[] = {
        {64101, 64011, "U", ", QUANTIDADE, VALOR_UNITARIO, PESO_MEDIO_ESTOQUE", ", 10, 8, 1.25", 100.00, 12.5, 10,
         "unit item weighed in KG: q x the item's stock average weight x price"},
        {64102, 64011, "U", ", QUANTIDADE, VALOR_UNITARIO", ", 10, 4", 100.00, 25, 10,
         "without a stock average the product's net weight counts"},
        {64103, 64010, "P", ", QUANTIDADE, VALOR_UNITARIO", ", 12.5, 3.10", 38.75, 12.5, 12.5, "kilogram item"},
        {64104, 64012, "U", ", QUANTIDADE, VALOR_UNITARIO, EXPEDIDO", ", 10, 1, 1", 10.00, 5, 10,
         "shipped unit item with no shipped quantity: the quantity"},
        {64105, 64012, "U", ", QUANTIDADE, VALOR_UNITARIO, EXPEDIDO, QUANTIDADE_EXPEDIDO", ", 10, 1, 1, 8", 8.00, 5, 8,
         "shipped unit item: the shipped quantity"},
        {64106, 64011, "P", ", QUANTIDADE, VALOR_UNITARIO, EXPEDIDO, QUANTIDADE_PESO", ", 10, 2, 1, 9.5", 19.00, 9.5,
         10, "shipped kilogram item: the shipped weight"},
        {64107, 64010, "P", ", QUANTIDADE, VALOR_UNITARIO", ", 0.25, 4", 1.00, 0.25, 1,
         "a kilogram item below one unit counts one"},
        {64108, 64011, "P", ", QUANTIDADE, VALOR_UNITARIO", ", 12.5, 1", 12.50, 12.5, 5,
         "a kilogram item counts its weight over the unit's weight"},
        {64109, 64010, "P", ", QUANTIDADE, VALOR_UNITARIO", ", 1, 10.125", 10.13, 1, 1,
         "totals round to 2 places as the database's ROUND does, half away from zero"},
    };
    // The whole order is inserted before the query opens, because the order sums checked at the
    // end cover all of these rows.
    for (const Caso& c : casos) item(c.seq, c.produto, c.tipo, c.colunas, c.valores);
    abre();
    double soma = 0, unidades = 0;
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nota);
        EXPECT_NEAR(campo(c.seq, "VALOR_TOTAL"), c.total, 1e-9);
        EXPECT_NEAR(campo(c.seq, "PESO_ITEM"), c.peso, 1e-9);
        EXPECT_NEAR(campo(c.seq, "QUANTIDADE_ITEM"), c.unidades, 1e-9);
        soma += c.total;
        // The order's unit total adds up the factored count, not QUANTIDADE_ITEM, so the expected
        // sum is built from the rows' own factored values.
        unidades += campo(c.seq, "QUANTIDADE_ITEM_FATOR");
    }
    // The order sums are repeated on the item rows, so one row is enough to read them; the totals
    // above add up to 299.38.
    EXPECT_NEAR(campo(64101, "VALOR_TOTAL_GERAL_PEDIDO"), soma, 1e-9);
    EXPECT_NEAR(campo(64101, "TOTAL_QUANTIDADE_ITEM"), unidades, 1e-9);
}

// The live item gives 10 x 2 = 20 and the cancelled one 5 x 2 = 10. The sums are read from the
// cancelled row and must still be 20.00 and 10 units, not 30.00 and 15.
TEST_F(ItemPedidoRegistro, CancelledItemsStayOutOfTheOrdersSums) {
    item(64101, 64010, "P", ", QUANTIDADE, VALOR_UNITARIO", ", 10, 2");
    item(64102, 64010, "P", ", QUANTIDADE, VALOR_UNITARIO, ROTULO", ", 5, 2, 'CANCELADO'");
    abre();
    EXPECT_EQ(campo(64102, "VALOR_TOTAL"), 10.0);  // the row itself keeps its value
    EXPECT_EQ(campo(64102, "VALOR_TOTAL_GERAL_PEDIDO"), 20.0);
    EXPECT_EQ(campo(64102, "TOTAL_QUANTIDADE_ITEM"), 10.0);
}

TEST_F(ItemPedidoRegistro, TheForeignCurrencyRoundsTheQuantityFirst) {
    exec("UPDATE ORVEX.CONFIG_ORVEX SET CODIGO_PAIS_EMPRESA = 5860");
    item(64101, 64010, "P", ", QUANTIDADE, VALOR_UNITARIO", ", 1.0004, 10");
    abre(0);
    EXPECT_NEAR(campo(64101, "VALOR_TOTAL"), 10.00, 1e-9);  // 10.004 to cents
    // The country is the same in both openings; the nonzero index is what makes the query round
    // the quantity.
    abre(7);
    EXPECT_NEAR(campo(64101, "VALOR_TOTAL"), 10.00, 1e-9);
    // This tells the two modes apart: the total is 10.00 either way, but the quantity must now
    // read 1.000 instead of the stored 1.0004.
    EXPECT_NEAR(campo(64101, "QUANTIDADE"), 1.0, 1e-9);
    exec("UPDATE ORVEX_VEN.ITEM_PEDIDO SET QUANTIDADE = 1.0006");
    abre(0);
    EXPECT_NEAR(campo(64101, "VALOR_TOTAL"), 10.01, 1e-9);  // 10.006: stored quantity
    abre(7);
    EXPECT_NEAR(campo(64101, "VALOR_TOTAL"), 10.01, 1e-9);  // 1.001 x 10
}

// Which columns a statement writes, by the parameters it names.
std::set<std::string> escreve(const std::string& sql) {
    std::set<std::string> colunas;
    // An UPDATE is recognised by " SET " with plain spaces around it; a statement without it is
    // read as an INSERT.
    const auto inicio = sql.find(" SET ");
    if (inicio != std::string::npos) {
        std::string resto = sql.substr(inicio + 5, sql.find(" WHERE ") - inicio - 5);
        std::size_t p = 0;
        while (p < resto.size()) {
            const auto igual = resto.find(" = ", p);
            std::string nome = resto.substr(p, igual - p);
            colunas.insert(db::trimmed(nome));
            // Depth of open parentheses, so that a comma inside a function call does not end the
            // assignment. "A = F(:A, 0), B = :B" gives A and B, not a piece starting at "0)".
            int nivel = 0;
            std::size_t fim = igual + 3;
            for (; fim < resto.size(); ++fim) {
                if (resto[fim] == '(') ++nivel;
                else if (resto[fim] == ')') --nivel;
                else if (resto[fim] == ',' && nivel == 0) break;
            }
            // When no comma is left, `fim` is the end of the text and this steps past it, which
            // ends the loop.
            p = fim + 1;
        }
        return colunas;
    }
    // The first parenthesised list of an INSERT holds its columns, and it is cut at the first
    // closing parenthesis.
    const auto abre = sql.find('(') + 1;
    std::string lista = sql.substr(abre, sql.find(')') - abre);
    std::size_t p = 0;
    while (p <= lista.size()) {
        // The last name has no comma after it; the minimum turns "not found" into the end of the
        // list so that name is still taken.
        const auto virgula = std::min(lista.find(',', p), lista.size());
        colunas.insert(db::trimmed(lista.substr(p, virgula - p)));
        p = virgula + 1;
    }
    return colunas;
}

TEST_F(ItemPedidoRegistro, EachStatementWritesItsColumns) {
    const std::set<std::string> insere = escreve(orders::SqlInsereItemPedido());
    const std::set<std::string> padrao = escreve(orders::SqlModificaItemPedido(false));
    const std::set<std::string> comissao = escreve(orders::SqlModificaItemPedido(true));
    struct Linha {
        const char* coluna;
        bool insere, padrao, comissao;
    };
    // Columns are checked both ways, as written and as left alone. ROTULO, which marks a cancelled
    // item, is written by none of the three statements, so saving an item does not touch it.
    const Linha matriz[] = {
        {"SEQUENCIAL_ITEM_PEDIDO", true, false, false},
        {"SEQUENCIAL_PEDIDO", true, false, false},
        {"SEQUENCIAL_PRODUTO", true, true, true},
        {"QUANTIDADE_ORIGINAL", true, false, true},
        {"DATA_VALIDADE", false, true, true},
        {"COMISSAO", true, false, true},
        // The commission statement stops after the least unit price.
        {"QUANTIDADE_PESO_BRUTO", false, true, false},
        {"QUANTIDADE_EXPEDIDO", false, true, false},
        {"QUANTIDADE_PESO", false, true, false},
        {"ID_CAMPANHA_FIFO", true, false, false},
        {"ROTULO", false, false, false},
        {"CODIGO_ITEM_PEDIDO_CLIENTE", true, true, false},
        {"CODIGO_PRODUTO_CLIENTE", true, true, false},
        {"QUANTIDADE_AUXILIAR", true, true, false},
        {"OBSERVACAO", true, true, false},
        {"PESO_MEDIO_ESTOQUE", true, true, false},
        {"NUMERO_DRAWNBACK", true, true, false},
        {"SEQUENCIAL_TABELA_PRECO", true, true, false},
        {"VALOR_UNITARIO_MINIMO", true, true, true},
        {"ID_DESTINO_ABATE", true, true, true},
        {"LIMITE_CREDITO_CLIENTE", true, true, true},
        {"PESO_MINIMO_NEGOCIADO", true, true, true},
    };
    for (const Linha& l : matriz) {
        SCOPED_TRACE(l.coluna);
        EXPECT_EQ(insere.count(l.coluna) == 1, l.insere);
        EXPECT_EQ(padrao.count(l.coluna) == 1, l.padrao);
        EXPECT_EQ(comissao.count(l.coluna) == 1, l.comissao);
    }
    // Catches a column added to the commission statement alone even if the table above does not
    // list it. A column dropped from that statement is caught only by the table.
    std::set<std::string> acrescidas;
    for (const std::string& c : comissao)
        if (!padrao.count(c)) acrescidas.insert(c);
    EXPECT_EQ(acrescidas, (std::set<std::string>{"COMISSAO", "QUANTIDADE_ORIGINAL"}));
}

TEST_F(ItemPedidoRegistro, TheUnitKindIsShownDecodedAndStoredAsItsCode) {
    // The surcharge is stored as NULL and the contract switch is not given, which sets up the
    // check that saving writes 0 for both.
    item(64101, 64010, "P", ", QUANTIDADE, VALOR_UNITARIO, ACRESCIMO_FINANCEIRO", ", 10, 2, NULL");
    db::UpdateSql upd;
    upd.insertSql().setText(orders::SqlInsereItemPedido());
    upd.modifySql().setText(orders::SqlModificaItemPedido(false));
    upd.deleteSql().setText(orders::SqlExcluiItemPedido());
    q.setCachedUpdates(true);
    q.setUpdateObject(&upd);
    abre();
    EXPECT_EQ(q.fieldByName("TIPO_UNIDADE_MEDIDA").asString(), "KG");
    EXPECT_EQ(q.fieldByName("DESC_UNIDADE").asString(), "QUILOS");
    // Posted as shown, or turned back into the code: 'P' is written either way.
    q.edit();
    // Only the quantity changes, so the unit kind goes back as the "KG" it was shown as.
    q.fieldByName("QUANTIDADE").setAsFloat(12);
    q.post();
    q.applyUpdates();
    q.commitUpdates();
    std::vector<db::BoundParam> none;
    // Reads the table directly, since the item query would show the decoded kind instead of the
    // stored code.
    auto rs = session->execute(
        "SELECT TIPO_UNIDADE_MEDIDA, QUANTIDADE, ACRESCIMO_FINANCEIRO, DESATIVAR_CONTRATO FROM ORVEX_VEN.ITEM_PEDIDO",
        none);
    EXPECT_EQ(db::toText(rs.rows[0][0]), "P");
    EXPECT_EQ(db::toFloatOrZero(rs.rows[0][1]), 12);
    // An empty surcharge and contract switch are written as 0.
    for (int coluna : {2, 3}) {
        // Needed beside the next check, because the conversion turns a null into 0 and would pass
        // on a column left empty.
        EXPECT_FALSE(db::isNull(rs.rows[0][coluna]));
        EXPECT_EQ(db::toFloatOrZero(rs.rows[0][coluna]), 0);
    }
    abre();
    q.edit();
    // This time the field gets the code itself, not the shown text, and it must be stored
    // unchanged.
    q.fieldByName("TIPO_UNIDADE_MEDIDA").setAsString("U");
    q.post();
    q.applyUpdates();
    q.commitUpdates();
    rs = session->execute("SELECT TIPO_UNIDADE_MEDIDA FROM ORVEX_VEN.ITEM_PEDIDO", none);
    EXPECT_EQ(db::toText(rs.rows[0][0]), "U");
    abre();
    // The order has a single item, so the record current after opening is the one to delete, and
    // the table must end up empty.
    q.deleteRecord();
    q.applyUpdates();
    q.commitUpdates();
    rs = session->execute("SELECT COUNT(*) FROM ORVEX_VEN.ITEM_PEDIDO", none);
    EXPECT_EQ(db::toFloatOrZero(rs.rows[0][0]), 0);
}

}  // namespace
