/*
 * Lets the user tick the stores of the customer's network that share in an order, and stores them
 * as numbered customer columns on the distribution rows of the order's items. SetSequencialPedido
 * has to come before the form is shown, because FormShow loads the stores for that number. Ticks
 * stay in the query's cached rows while a counter enforces the limit. Confirming compares the old
 * and new ticks and writes the difference in one transaction, freeing the columns of removed
 * stores before giving columns to added ones.
 */
#include "orders/U_DigitacaoPedidoDetalhesRedeLojas.h"

#include "framework/ToolBarStrip.h"
#include "orders/DistribuicaoRedeSql.h"
#include "platform/db/Convert.h"
#include "platform/db/DataSource.h"
#include "platform/db/Database.h"
#include "platform/db/Field.h"
#include "platform/db/Query.h"
#include "platform/db/Transaction.h"
#include "platform/forms/Button.h"
#include "platform/forms/Containers.h"
#include "platform/forms/DialogService.h"
#include "platform/grid/GridColumn.h"
#include "platform/grid/TableView.h"

#include <set>
#include <tuple>
#include <vector>

TF_DigitacaoPedidoDetalhesRedeLojas* F_DigitacaoPedidoDetalhesRedeLojas = nullptr;

namespace {

const char* kLimiteLojas = "ATENÇÃO! É permitido selecionar apenas 50 Lojas para a distribuição. Por favor verifique.";

// Rows of the order's items.
const char* kLinhasDoPedido =
    " WHERE SEQUENCIAL_ITEM_PEDIDO IN (SELECT IT.SEQUENCIAL_ITEM_PEDIDO FROM ORVEX_VEN.ITEM_PEDIDO IT"
    " WHERE IT.SEQUENCIAL_PEDIDO = :SEQUENCIAL_PEDIDO)";

// Builds the list of stores whose CGC_MATRIZ is the head office of the order's customer; a
// customer without a CGC_MATRIZ is taken as the head office itself. COLUNA is the number of the
// column holding the store: one found in CODIGO_CLIENTE_3 gets 3 and comes ticked, and one found
// nowhere gets null and comes unticked.
std::string sqlRedesLojas() {
    std::string coluna = "CASE";
    for (int i = 1; i <= orders::kColunasRede; ++i)
        coluna += " WHEN D.CODIGO_CLIENTE_" + std::to_string(i) + " = C.CODIGO_CLIENTE THEN " + std::to_string(i);
    coluna += " END";
    // OLD_SELECAO starts equal to SELECIONADO and is left alone afterwards, which is how saving
    // can tell what changed. QTDE_ADICIONADA repeats the total on every row, so reading one row is
    // enough.
    return "SELECT /*PRG#270*/ X.*, CASE WHEN X.COLUNA IS NULL THEN 0 ELSE 1 END SELECIONADO,"
           " CASE WHEN X.COLUNA IS NULL THEN 0 ELSE 1 END OLD_SELECAO,"
           " SUM(CASE WHEN X.COLUNA IS NULL THEN 0 ELSE 1 END) OVER () QTDE_ADICIONADA,"
           " DECODE(X.SITUACAO_CLIENTE, 'B', 'Bloqueado', 'Desbloqueado') DESCRICAO_SIT_CLIENTE"
           " FROM (SELECT C.CODIGO_CLIENTE, C.CGC, C.NOME_FANTAZIA, C.RAZAO_SOCIAL,"
           " (SELECT MIN(" +
           coluna +
           ") FROM ORVEX_VEN.PEDIDO_DISTRIBUICAO_REDE D JOIN ORVEX_VEN.ITEM_PEDIDO IT"
           " ON IT.SEQUENCIAL_ITEM_PEDIDO = D.SEQUENCIAL_ITEM_PEDIDO WHERE IT.SEQUENCIAL_PEDIDO = P.SEQUENCIAL_PEDIDO)"
           " COLUNA,"
           // The customer's latest block row: latest date, then greatest id.
           " NVL((SELECT H.TIPO FROM ORVEX_FIN.HISTORICO_BLOQUEIO_CLIENTE H WHERE H.ID_HISTORICO_BLOQUEIO ="
           " (SELECT MAX(H2.ID_HISTORICO_BLOQUEIO) FROM ORVEX_FIN.HISTORICO_BLOQUEIO_CLIENTE H2"
           " WHERE H2.CODIGO_CLIENTE = C.CODIGO_CLIENTE AND H2.DATA = (SELECT MAX(H3.DATA) FROM"
           " ORVEX_FIN.HISTORICO_BLOQUEIO_CLIENTE H3 WHERE H3.CODIGO_CLIENTE = C.CODIGO_CLIENTE))), 'D')"
           " SITUACAO_CLIENTE"
           " FROM ORVEX_VEN.PEDIDO P JOIN ORVEX_FIN.CLIENTE M ON M.CODIGO_CLIENTE = P.CODIGO_CLIENTE"
           " JOIN ORVEX_FIN.CLIENTE C ON C.CGC_MATRIZ = NVL(M.CGC_MATRIZ, M.CGC)"
           " WHERE P.SEQUENCIAL_PEDIDO = :SEQUENCIAL_PEDIDO) X"
           " ORDER BY CASE WHEN X.COLUNA IS NULL THEN 1 ELSE 0 END, X.COLUNA, X.RAZAO_SOCIAL, X.CODIGO_CLIENTE";
}

// Uses the same database name as Q_RedesLojas, whose database carries the transaction in
// GravaLojasDistribuicao.
void executa(const std::string& sql, const std::vector<std::pair<const char*, db::Value>>& parametros) {
    db::Query q;
    q.setDatabaseName("Data_Base");
    q.sql().setText(sql);
    for (const auto& [nome, valor] : parametros) q.paramByName(nome).setValue(valor);
    q.execSQL();
}

}  // namespace

TF_DigitacaoPedidoDetalhesRedeLojas::TF_DigitacaoPedidoDetalhesRedeLojas(forms::Component* owner, std::string name)
    : TF_Single_Form5(owner, std::move(name)) {
    setCaption("Redes Lojas");
    setBounds(0, 0, 820, 420);
    B_Adicionar = toolBarButton(*this, ToolBar1, "B_Adicionar", "&Confirmar", 70, ToolBar1->height());
    B_Adicionar->setHint("Confirmar as lojas da distribuição");
    // From the left: "&Confirmar", then the exit.
    B_Sair->setAlign(forms::Align::none);
    B_Sair->setBounds(B_Adicionar->width(), 0, B_Sair->width(), ToolBar1->height());

    Q_RedesLojas = std::make_unique<db::Query>("Q_RedesLojas");
    Q_RedesLojas->setDatabaseName("Data_Base");
    Q_RedesLojas->sql().setText(sqlRedesLojas());
    // The ticks are kept locally: SELECIONADO is a calculated column with no table behind it, and
    // the saving is done by separate statements.
    Q_RedesLojas->setCachedUpdates(true);
    // FormShow reopens the query at each showing, and attaching the check here puts it on the
    // field after each opening.
    Q_RedesLojas->afterOpen = [this](db::Dataset& d) {
        d.fieldByName("SELECIONADO").onValidate = [this](db::Field& f) {
            cxGridRedesLojasDBTVSELECIONADOPropertiesChange(f.asString() == "1");
        };
    };
    DS_RedesLojas = std::make_unique<db::DataSource>(Q_RedesLojas.get());
    Q_LocalizaColuna = std::make_unique<db::Query>("Q_LocalizaColuna");
    Q_LocalizaColuna->setDatabaseName("Data_Base");
    Q_LocalizaColuna->sql().setText("SELECT COLUNA FROM (" + orders::SqlColunasRede() +
                                    ") Y WHERE Y.CODIGO_CLIENTE = :CODIGO_CLIENTE");

    cxGridRedesLojasDBTV = new grid::TableView(this, this, "cxGridRedesLojasDBTV");
    cxGridRedesLojasDBTV->setAlign(forms::Align::client);
    cxGridRedesLojasDBTV->setDataSource(DS_RedesLojas.get());
    grid::GridColumn& marca = cxGridRedesLojasDBTV->createColumn("cxGridRedesLojasDBTVSELECIONADO", "SELECIONADO");
    // The check values must agree with the "1" that the validation and the saving compare against.
    marca.setCheckBox("1", "0");
    marca.setCaption("");
    marca.setWidth(30);
    const std::tuple<const char*, const char*, int> colunas[] = {{"CODIGO_CLIENTE", "Código", 70},
                                                                 {"CGC", "CNPJ", 130},
                                                                 {"NOME_FANTAZIA", "Fantasia", 170},
                                                                 {"RAZAO_SOCIAL", "Razão Social", 300},
                                                                 {"DESCRICAO_SIT_CLIENTE", "Situação", 95}};
    for (const auto& [campo, titulo, largura] : colunas) {
        grid::GridColumn& c = cxGridRedesLojasDBTV->createColumn(std::string("cxGridRedesLojasDBTV") + campo, campo);
        c.setCaption(titulo);
        c.setWidth(largura);
        c.setEditable(false);
    }
    // Blocked stores in red; the selected row white on dark blue.
    cxGridRedesLojasDBTV->onCellStyle = [](const grid::CellContext& cell, grid::CellStyle& style) {
        const db::Value situacao = cell.value("SITUACAO_CLIENTE");
        style.textColor = !db::isNull(situacao) && db::toText(situacao) == "B" ? QColor(255, 0, 0) : QColor(0, 0, 0);
        // Applied last, so a blocked store in the selected row is white and not red.
        if (cell.selected) {
            style.textColor = Qt::white;
            style.background = QColor(0x0A, 0x24, 0x6A);
        }
    };

    onShow = [this](forms::Component* s) { FormShow(s); };
    B_Adicionar->onClick = [this](forms::Component* s) { B_AdicionarClick(s); };
}

// The query and data source are members and are destroyed before the base class, while the grid
// was created with the form as its owner. Detaching it first keeps it from holding a pointer to a
// destroyed data source.
TF_DigitacaoPedidoDetalhesRedeLojas::~TF_DigitacaoPedidoDetalhesRedeLojas() {
    cxGridRedesLojasDBTV->onCellStyle = nullptr;
    if (F_DigitacaoPedidoDetalhesRedeLojas == this) F_DigitacaoPedidoDetalhesRedeLojas = nullptr;
    cxGridRedesLojasDBTV->setDataSource(nullptr);
}

void TF_DigitacaoPedidoDetalhesRedeLojas::SetSequencialPedido(double pedido) { pedido_ = pedido; }

void TF_DigitacaoPedidoDetalhesRedeLojas::FormShow(forms::Component* sender) {
    TF_Single_Form5::FormShow(sender);
    Q_RedesLojas->close();
    Q_RedesLojas->paramByName("SEQUENCIAL_PEDIDO").setAsFloat(pedido_);
    Q_RedesLojas->open();
    qtdeAdicionada =
        Q_RedesLojas->isEmpty() ? 0 : static_cast<int>(Q_RedesLojas->fieldByName("QTDE_ADICIONADA").asInteger());
}

// Runs while the field is being validated, so throwing Abort keeps the new value out. The counter
// goes up after both tests, and a refused tick is therefore not counted. With 50 stores ticked, 50
// + 1 exceeds the limit and the next is refused until one is unticked.
void TF_DigitacaoPedidoDetalhesRedeLojas::cxGridRedesLojasDBTVSELECIONADOPropertiesChange(bool selecionado) {
    if (!selecionado) {
        --qtdeAdicionada;
        return;
    }
    // A refused tick is not written: the store stays unticked.
    if (Q_RedesLojas->fieldByName("SITUACAO_CLIENTE").asString() == "B") {
        forms::messageDlg("ATENÇÃO! O Cliente está Bloqueado. Por favor verifique.", forms::MsgKind::error,
                          {forms::MsgButton::ok});
        throw db::Abort();
    }
    if (qtdeAdicionada + 1 > orders::kColunasRede) {
        forms::messageDlg(kLimiteLojas, forms::MsgKind::error, {forms::MsgButton::ok});
        throw db::Abort();
    }
    ++qtdeAdicionada;
}

// If saving throws, the exit is not reached and the form stays open with the ticks.
void TF_DigitacaoPedidoDetalhesRedeLojas::B_AdicionarClick(forms::Component* sender) {
    GravaLojasDistribuicao();
    B_SairClick(sender);
}

void TF_DigitacaoPedidoDetalhesRedeLojas::GravaLojasDistribuicao() {
    db::Query& lojas = *Q_RedesLojas;
    // Posts the row still being edited, so that the last tick is part of the comparison.
    if (lojas.state() == db::DatasetState::Edit) lojas.post();
    const db::Value pedido = pedido_;
    db::Transaction transacao(*lojas.database());
    // With no store left the distribution rows themselves are deleted, quantities included,
    // instead of being emptied column by column.
    if (qtdeAdicionada == 0) {
        executa("DELETE /*PRG#270*/ FROM ORVEX_VEN.PEDIDO_DISTRIBUICAO_REDE" + std::string(kLinhasDoPedido),
                {{"SEQUENCIAL_PEDIDO", pedido}});
        transacao.commit();
        return;
    }
    // Comes before the updates below, which can write only to rows that exist.
    executa(orders::SqlCriaLinhasRede(), {{"SEQUENCIAL_PEDIDO", pedido}});
    std::vector<db::Value> adicionadas, removidas;
    for (lojas.first(); !lojas.eof(); lojas.next()) {
        // A store ticked both before and now goes into neither list and so keeps its column and
        // quantities.
        const bool antes = lojas.fieldByName("OLD_SELECAO").asFloat() == 1;
        const bool agora = lojas.fieldByName("SELECIONADO").asString() == "1";
        if (!antes && agora) adicionadas.push_back(lojas.fieldByName("CODIGO_CLIENTE").value());
        if (antes && !agora) removidas.push_back(lojas.fieldByName("CODIGO_CLIENTE").value());
    }
    // A removed store leaves its column free, with its quantities cleared.
    for (const db::Value& loja : removidas) {
        Q_LocalizaColuna->close();
        Q_LocalizaColuna->paramByName("SEQUENCIAL_PEDIDO").setValue(pedido);
        Q_LocalizaColuna->paramByName("CODIGO_CLIENTE").setValue(loja);
        Q_LocalizaColuna->open();
        if (Q_LocalizaColuna->isEmpty()) continue;
        const int n = static_cast<int>(Q_LocalizaColuna->fieldByName("COLUNA").asInteger());
        const std::string quantidade = "QUANTIDADE_" + std::to_string(n);
        // For column 4 this clears the customer and QUANTIDADE_4 on the rows of all the order's
        // items, so a store that takes the column later does not inherit old quantities.
        executa("UPDATE /*PRG#270*/ ORVEX_VEN.PEDIDO_DISTRIBUICAO_REDE SET " + orders::ColunaClienteRede(n) +
                    " = NULL, " + quantidade + " = NULL" + kLinhasDoPedido,
                {{"SEQUENCIAL_PEDIDO", pedido}});
    }
    Q_LocalizaColuna->close();
    // Each added store takes the first free column.
    for (const db::Value& loja : adicionadas) {
        // The columns in use are read again for each store because the update at the end of the
        // previous turn has just taken one. With 1, 2 and 4 in use the next store gets 3.
        db::Query ocupadas;
        ocupadas.setDatabaseName("Data_Base");
        ocupadas.sql().setText(orders::SqlColunasRede());
        ocupadas.paramByName("SEQUENCIAL_PEDIDO").setValue(pedido);
        ocupadas.open();
        std::set<int> usadas;
        for (; !ocupadas.eof(); ocupadas.next())
            usadas.insert(static_cast<int>(ocupadas.fieldByName("COLUNA").asInteger()));
        int livre = 1;
        while (usadas.count(livre)) ++livre;
        if (livre > orders::kColunasRede) {
            forms::messageDlg(kLimiteLojas, forms::MsgKind::error, {forms::MsgButton::ok});
            // Leaves before the commit, so the changes made up to here are not confirmed.
            throw db::Abort();
        }
        executa("UPDATE /*PRG#270*/ ORVEX_VEN.PEDIDO_DISTRIBUICAO_REDE SET " + orders::ColunaClienteRede(livre) +
                    " = :CODIGO_CLIENTE" + kLinhasDoPedido,
                {{"SEQUENCIAL_PEDIDO", pedido}, {"CODIGO_CLIENTE", loja}});
    }
    transacao.commit();
}
