/*
 * Provides the common body of the reservation dialogs: a checkable list of candidate boxes or
 * pallets with a search field. Abre starts an unfiltered search and shows the dialog; each search
 * rebuilds the statement from its stored original and reopens the query for the item's product.
 * Check marks live in the query's cached SELECIONADO column, set in the grid or by MarcaTodos, and
 * selecionados reads them back for the derived class's ReservarClick.
 */
#include "orders/U_DigitacaoPedidoDetalheReservaSelecao.h"

#include "dbutil/U_Global_Library.h"
#include "orders/U_DigitacaoPedidoDetalheProdutoReservas.h"
#include "platform/core/ScopeGuard.h"
#include "platform/db/Convert.h"
#include "platform/db/DataSource.h"
#include "platform/db/Field.h"
#include "platform/db/Query.h"
#include "platform/forms/Button.h"
#include "platform/forms/Containers.h"
#include "platform/forms/Edit.h"
#include "platform/forms/Label.h"
#include "platform/grid/GridColumn.h"
#include "platform/grid/TableView.h"

#include <algorithm>

namespace {
constexpr forms::Key kEnter = 13;
}

// Returns the middle of a statement: callers put their SELECT list before it and their GROUP BY or
// ORDER BY after it. The joins are inner, so a box without a pallet or address drops out, and the
// pallet's address wins over the box's own.
std::string orders::sqlCaixasCandidatas() {
    // The incubation time is divided by 24 because date arithmetic counts in days: 36 hours become
    // 1.5 days. The NVL around the separation chamber matters, since a comparison with null would
    // be neither true nor false and would drop all boxes of a company that has none set.
    return std::string(
               " FROM ORVEX_PCP.LOTE_ENTRADA LE"
               " JOIN ORVEX_VEN.PRODUTO PR ON PR.SEQUENCIAL_PRODUTO = LE.SEQUENCIAL_PRODUTO"
               " JOIN ORVEX_PCP.PALLET PA ON PA.ID_PALLET = LE.ID_PALETE"
               " JOIN ORVEX_PCP.ENDERECO_CAMARA EC ON EC.ID_ENDERECO = NVL(PA.ID_ENDERECO, LE.ID_ENDERECO)"
               " JOIN ORVEX_PCP.CAMARA C ON C.ID_CAMARA = EC.ID_CAMARA"
               " JOIN ORVEX_MAT.ALMOXARIFADO A ON A.ID_ALMOXARIFADO = C.ID_ALMOXARIFADO"
               " JOIN ORVEX_VEN.PARAMETROS PV ON PV.CODIGO_EMPRESA = A.CODIGO_EMPRESA"
               " WHERE LE.SEQUENCIAL_PRODUTO = :SEQUENCIAL_PRODUTO AND ") +
           kDataProducaoCaixa +
           " <= SYSDATE - NVL(PR.TEMPO_INCUBACAO, 0) / 24"
           " AND PR.PRINCIPAL = 1 AND NVL(LE.EXPEDIDO, 0) = 0 AND NVL(LE.CANCELADO, 0) = 0"
           " AND PA.SITUACAO IN ('C', 'I') AND NVL(C.NAO_DISPONIVEL_VENDA, 0) = 0"
           " AND C.ID_CAMARA <> NVL(PV.ID_CAMARA_SEPARACAO, -1)"
           " AND NOT EXISTS (SELECT 1 FROM orvex_ven.lote_separacao_ocorrencia O WHERE O.ID_PALLET = PA.ID_PALLET"
           " AND O.DATA_ESTORNO IS NULL)"
           " AND NOT EXISTS (SELECT 1 FROM orvex_ven.item_reserva_pallet RP WHERE RP.ID_PALLET = PA.ID_PALLET)"
           " AND NOT EXISTS (SELECT 1 FROM orvex_ven.item_reserva_caixa RC WHERE RC.ID_LOTE_ENTRADA ="
           " LE.ID_LOTE_ENTRADA) /*PESQUISA*/";
}

ReservaSelecaoBase::ReservaSelecaoBase(forms::Component* owner, orders::AbaReservas& aba, std::string name,
                                       const std::string& caption, const std::string& sql, const std::string& condicao,
                                       const std::string& chave, const std::string& tituloPesquisa,
                                       std::initializer_list<Coluna> colunas)
    : TF_DetailGrid5(owner, std::move(name)),
      aba_(aba),
      condicao_(condicao),
      chave_(chave) {
    setCaption(caption);
    setBounds(0, 0, 780, 460);
    B_Novo->setVisible(false);
    B_Grava->setCaption("&Reservar");

    Q_Selecao = std::make_unique<db::Query>("Q_Selecao");
    Q_Selecao->setDatabaseName("Data_Base");
    Q_Selecao->sql().setText(sql);
    // SELECIONADO is a constant 0 in the statement, not a table column, so cached updates are what
    // lets the user edit it; the marks stay in memory.
    Q_Selecao->setCachedUpdates(true);
    DS_Selecao = std::make_unique<db::DataSource>(Q_Selecao.get());
    // Kept because a search replaces the marker in the query's text, and the next search needs the
    // marker again.
    sqlOriginal_ = Q_Selecao->sql().text();

    pnlPesquisa = new forms::Panel(this, this, "pnlPesquisa");
    pnlPesquisa->setAlign(forms::Align::top);
    pnlPesquisa->setBounds(0, 0, 780, 40);
    orders::rotulo(this, pnlPesquisa, "lblPesquisa", tituloPesquisa, 10, 12, 60);
    edtPesquisa = new forms::Edit(this, pnlPesquisa, "edtPesquisa");
    edtPesquisa->setBounds(74, 8, 160, 24);
    btnPesquisar = new forms::Button(this, pnlPesquisa, "btnPesquisar", "&Pesquisar " + tituloPesquisa);
    btnPesquisar->setBounds(240, 7, 140, 26);
    btnSelecionarTodos = new forms::Button(this, pnlPesquisa, "btnSelecionarTodos", "Selecionar Todos");
    btnSelecionarTodos->setBounds(500, 7, 130, 26);
    btnDesmarcarTodos = new forms::Button(this, pnlPesquisa, "btnDesmarcarTodos", "Desmarcar Todos");
    btnDesmarcarTodos->setBounds(636, 7, 130, 26);

    cxGridSelecao = new grid::TableView(this, this, "cxGridSelecao");
    cxGridSelecao->setAlign(forms::Align::client);
    cxGridSelecao->setDataSource(DS_Selecao.get());
    // The check column is the one editable column; it stores 1 or 0, the values selecionados and
    // MarcaTodos work with.
    grid::GridColumn& marca = cxGridSelecao->createColumn("cxGridSelecaoSELECIONADO", "SELECIONADO");
    marca.setCaption("");
    marca.setWidth(30);
    marca.setCheckBox("1", "0");
    marca.setEditable(true);
    for (const Coluna& c : colunas) {
        grid::GridColumn& col = cxGridSelecao->createColumn(std::string("cxGridSelecao") + c.campo, c.campo);
        col.setCaption(c.titulo);
        col.setWidth(c.largura);
        col.setEditable(false);
        // An empty format means none. The pointer itself must not be null, as it is read here and
        // again just below.
        if (*c.formato) col.setDisplayFormat(c.formato);
        // Dates worked out by the statement come back as plain numbers.
        if (std::string(c.formato) == "dd/mm/yyyy") Q_Selecao->addField(c.campo, db::DataType::DateTime);
    }

    btnPesquisar->onClick = [this](forms::Component* s) { btnPesquisarClick(s); };
    // Enter goes through the button, so it does nothing while the button is disabled.
    edtPesquisa->onKeyDown = [this](forms::Component*, forms::Key& key, forms::ShiftState) {
        if (key == kEnter && btnPesquisar->enabled()) btnPesquisar->click();
    };
    btnSelecionarTodos->onClick = [this](forms::Component*) { MarcaTodos(1); };
    btnDesmarcarTodos->onClick = [this](forms::Component*) { MarcaTodos(0); };
    // The virtual call is resolved at the click, when the derived dialog is fully built.
    B_Grava->onClick = [this](forms::Component* s) { ReservarClick(s); };
}

// Defined here because the header just declares the query and data source types, which the smart
// pointers need complete to delete. The data source is declared last and so goes first, while its
// query still exists.
ReservaSelecaoBase::~ReservaSelecaoBase() = default;

// Reopening the query reads the constant 0 again, so marks made before a search are lost.
void ReservaSelecaoBase::btnPesquisarClick(forms::Component*) {
    const std::string texto = db::trimmed(edtPesquisa->text());
    Q_Selecao->close();
    Q_Selecao->sql().setText(sqlOriginal_);
    SubstituiTextoSQL(*Q_Selecao, "/*PESQUISA*/", texto.empty() ? "" : condicao_);
    // The parameter exists just when the condition was put in. Typing 12 binds "%12%" and matches
    // it anywhere in the number.
    if (!texto.empty()) Q_Selecao->paramByName("PESQUISA").setAsString("%" + texto + "%");
    Q_Selecao->paramByName("SEQUENCIAL_PRODUTO").setAsFloat(aba_.contexto().sequencialProduto());
    Q_Selecao->open();
}

void ReservaSelecaoBase::Abre() {
    edtPesquisa->setText("");
    btnPesquisarClick(this);
    showModal();
}

// The keys of the shown rows are collected before any edit, because editing could reorder or
// refilter the grid during the walk. Rows hidden by the grid's filter keep their marks.
void ReservaSelecaoBase::MarcaTodos(int valor) {
    std::vector<db::Value> chaves;
    for (int row = 0; row < cxGridSelecao->rowCount(); ++row) chaves.push_back(cxGridSelecao->value(row, chave_));
    db::Query& q = *Q_Selecao;
    for (const db::Value& chave : chaves) {
        if (!q.locate(chave_, {chave})) continue;
        q.edit();
        q.fieldByName("SELECIONADO").setAsFloat(valor);
        q.post();
    }
}

std::vector<std::pair<db::Value, db::Value>> ReservaSelecaoBase::selecionados(const std::string& extra) const {
    std::vector<std::pair<db::Value, db::Value>> linhas;
    db::Query& q = *Q_Selecao;
    // Posts a check mark still being edited, which would otherwise be missed.
    if (q.editing()) q.post();
    // The grid's filter only narrows what is shown: every selected row counts.
    const bool filtrado = q.filtered();
    if (filtrado) q.setFiltered(false);
    // Puts the filter back on leaving the method, also when reading a row throws.
    auto refiltra = core::onScopeExit([&q, filtrado] {
        if (filtrado) q.setFiltered(true);
    });
    const db::Field& selecionado = q.fieldByName("SELECIONADO");
    const db::Field& chave = q.fieldByName(chave_);
    const db::Field* valor = extra.empty() ? nullptr : &q.fieldByName(extra);
    // Reads by row index, which leaves the current row alone; a null mark counts as unchecked.
    for (int i = 0; i < q.recordCount(); ++i)
        if (db::toFloatOrZero(q.valueAt(i, selecionado)) == 1)
            linhas.emplace_back(q.valueAt(i, chave), valor ? q.valueAt(i, *valor) : db::Value());
    return linhas;
}
