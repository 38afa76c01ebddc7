/*
 * Builds the reservations panel of an order item and keeps its grids and totals in step with the
 * database. Three queries, keyed by the item's number, feed the box grid, the pallet grid and the
 * reserved total; they are created closed and hold data only after AtualizaDadosReserva has run.
 * Removing a reservation deletes its row directly and then refreshes everything through that same
 * method. Adding one is left to two dialogs, created on first use, kept for later clicks and
 * destroyed with this object.
 */
#include "orders/U_DigitacaoPedidoDetalheProdutoReservas.h"

#include "framework/C_DetailGrid5.h"
#include "orders/U_DigitacaoPedidoDetalheReservaCaixa.h"
#include "orders/U_DigitacaoPedidoDetalheReservaPallet.h"
#include "platform/db/DataSource.h"
#include "platform/db/Field.h"
#include "platform/db/Query.h"
#include "platform/forms/Button.h"
#include "platform/forms/Containers.h"
#include "platform/forms/DialogService.h"
#include "platform/forms/Label.h"
#include "platform/grid/DisplayFormat.h"
#include "platform/grid/GridColumn.h"
#include "platform/grid/TableView.h"

#include <cmath>

namespace orders {

namespace {

// The address of a box: its pallet's, else its own.
const char* const kEnderecoCaixa =
    " LEFT JOIN ORVEX_PCP.PALLET PA ON PA.ID_PALLET = LE.ID_PALETE"
    " LEFT JOIN ORVEX_PCP.ENDERECO_CAMARA EC ON EC.ID_ENDERECO = NVL(PA.ID_ENDERECO, LE.ID_ENDERECO)"
    " LEFT JOIN ORVEX_PCP.CAMARA C ON C.ID_CAMARA = EC.ID_CAMARA";

// The joins are all LEFT, so a reservation stays listed even when its box, pallet or address is
// not found. The shared address fragment refers to the alias LE and so must follow the join that
// introduces it.
std::string sqlReservaCaixa() {
    return std::string(
               "SELECT /*PRG# 271*/ RC.ID_ITEM_RESERVA_CAIXA, RC.ID_LOTE_ENTRADA, LE.ID_PALETE ID_PALLET,"
               " C.DESCRICAO CAMARA, EC.DESCRICAO ENDERECO FROM orvex_ven.item_reserva_caixa RC"
               " LEFT JOIN ORVEX_PCP.LOTE_ENTRADA LE ON LE.ID_LOTE_ENTRADA = RC.ID_LOTE_ENTRADA") +
           kEnderecoCaixa +
           " WHERE RC.SEQUENCIAL_ITEM_PEDIDO = :SEQUENCIAL_ITEM_PEDIDO ORDER BY RC.ID_ITEM_RESERVA_CAIXA";
}

// A pallet's quantity of the product: the boxes' quantities when the
// product moves by quantity ("L"), else one per box.
const char* const kReservaPallet =
    "SELECT /*PRG# 271*/ RP.ID_ITEM_RESERVA_PALLET, RP.ID_PALLET, C.DESCRICAO CAMARA, EC.DESCRICAO ENDERECO,"
    " (SELECT SUM(DECODE(PR.FORMA_MOVIMENTACAO, 'L', LE.QUANTIDADE_UNIDADES, 1)) FROM ORVEX_PCP.LOTE_ENTRADA LE"
    " JOIN ORVEX_VEN.PRODUTO PR ON PR.SEQUENCIAL_PRODUTO = LE.SEQUENCIAL_PRODUTO WHERE LE.ID_PALETE = RP.ID_PALLET"
    " AND LE.SEQUENCIAL_PRODUTO = IT.SEQUENCIAL_PRODUTO) QUANTIDADE, RP.QUANTIDADE_RESERVADA"
    " FROM orvex_ven.item_reserva_pallet RP"
    " JOIN ORVEX_VEN.ITEM_PEDIDO IT ON IT.SEQUENCIAL_ITEM_PEDIDO = RP.SEQUENCIAL_ITEM_PEDIDO"
    " LEFT JOIN ORVEX_PCP.PALLET PA ON PA.ID_PALLET = RP.ID_PALLET"
    " LEFT JOIN ORVEX_PCP.ENDERECO_CAMARA EC ON EC.ID_ENDERECO = PA.ID_ENDERECO"
    " LEFT JOIN ORVEX_PCP.CAMARA C ON C.ID_CAMARA = EC.ID_CAMARA"
    " WHERE RP.SEQUENCIAL_ITEM_PEDIDO = :SEQUENCIAL_ITEM_PEDIDO ORDER BY RP.ID_ITEM_RESERVA_PALLET";

// Selecting from DUAL gives exactly one row, even with nothing reserved. SUM over no pallets is
// null and needs the NVL, while COUNT already gives 0. Pallets reserving 30 and 20 plus 3 boxes
// make 53.
const char* const kReserva =
    "SELECT /*PRG# 271*/ NVL((SELECT SUM(RP.QUANTIDADE_RESERVADA) FROM orvex_ven.item_reserva_pallet RP"
    " WHERE RP.SEQUENCIAL_ITEM_PEDIDO = :SEQUENCIAL_ITEM_PEDIDO), 0) + (SELECT COUNT(*) FROM"
    " orvex_ven.item_reserva_caixa RC WHERE RC.SEQUENCIAL_ITEM_PEDIDO = :SEQUENCIAL_ITEM_PEDIDO) TOTAL_RESERVADO"
    " FROM DUAL";

// Prepares a query without opening it. The text must be set first, and must contain the item
// parameter, because the parameter is looked up by name and typed here.
std::unique_ptr<db::Query> consulta(const char* nome, const std::string& sql) {
    auto q = std::make_unique<db::Query>(nome);
    q->setDatabaseName("Data_Base");
    q->sql().setText(sql);
    q->paramByName("SEQUENCIAL_ITEM_PEDIDO").setDataType(db::DataType::Float);
    return q;
}

// One grid column: dataset field, caption and width, in the order the constructor's lists give
// them.
struct Coluna {
    const char* campo;
    const char* titulo;
    int largura;
};

// Creates a read-only grid with its columns in list order. The component is handed to its owner,
// so the pointer returned is not for the caller to delete.
grid::TableView* grade(forms::Component* dono, forms::Control* pai, const char* nome, db::DataSource* fonte,
                       std::initializer_list<Coluna> colunas, int x) {
    auto* g = new grid::TableView(dono, pai, nome);
    g->setBounds(x, 20, 380, 130);
    g->setReadOnly(true);
    g->setDataSource(fonte);
    for (const Coluna& c : colunas) {
        // The grid's name goes in front of the field's because both grids have columns such as
        // ID_PALLET and CAMARA, whose names would otherwise be the same under one owner.
        grid::GridColumn& col = g->createColumn(std::string(nome) + c.campo, c.campo);
        col.setCaption(c.titulo);
        col.setWidth(c.largura);
    }
    return g;
}

forms::SpeedButton* botao(forms::Component* dono, forms::Control* pai, const char* nome, const char* texto,
                          const char* dica, int x) {
    auto* b = new forms::SpeedButton(dono, pai, nome, texto);
    // The grids end at 20 + 130 = 150, so a top of 154 puts the buttons just below them.
    b->setBounds(x, 154, 80, 24);
    b->setHint(dica);
    return b;
}

// Only an explicit yes confirms; any other way of closing the dialog counts as no.
bool confirma(const std::string& texto) {
    return forms::messageDlg(texto, forms::MsgKind::confirmation, {forms::MsgButton::yes, forms::MsgButton::no}) ==
           forms::mrYes;
}

// Runs one delete through a query of its own, leaving the open grid queries as they were; the
// caller has to refresh them. The statement must name its key parameter CHAVE.
void exclui(const char* sql, const db::Value& chave) {
    db::Query q("Q_ExcluiReserva");
    q.setDatabaseName("Data_Base");
    q.sql().setText(sql);
    q.paramByName("CHAVE").setValue(chave);
    q.execSQL();
}

}  // namespace

// Creates queries and data sources before the controls, since each grid is bound to its source as
// it is built. Nothing is opened here, so the grids and both totals stay empty until
// AtualizaDadosReserva.
AbaReservas::AbaReservas(const ItemPedidoContexto& contexto, forms::Control* aba) : contexto_(contexto) {
    forms::Component* dono = &contexto_.itemForm;
    Q_ReservaCaixa = consulta("Q_ReservaCaixa", sqlReservaCaixa());
    // The data source holds a plain pointer to the query. In the class each source is declared
    // after its query, so it is destroyed first and never outlives it.
    DS_ReservaCaixa = std::make_unique<db::DataSource>(Q_ReservaCaixa.get());
    Q_ReservaPallet = consulta("Q_ReservaPallet", kReservaPallet);
    DS_ReservaPallet = std::make_unique<db::DataSource>(Q_ReservaPallet.get());
    Q_Reserva = consulta("Q_Reserva", kReserva);

    gbReservas = new forms::GroupBox(dono, aba, "gbReservas", " Reservas ");
    gbReservas->setBounds(8, 270, 786, 214);
    // Two grids 380 wide, at 8 and 396, leave a gap of 8 and end at 776, inside the group's 786.
    cxGridReservaCaixa = grade(dono, gbReservas, "cxGridReservaCaixa", DS_ReservaCaixa.get(),
                               {{"ID_LOTE_ENTRADA", "Número Caixa", 95},
                                {"ID_PALLET", "Pallet", 55},
                                {"CAMARA", "Câmara", 135},
                                {"ENDERECO", "Endereço", 80}},
                               8);
    cxGridReservaPallet = grade(dono, gbReservas, "cxGridReservaPallet", DS_ReservaPallet.get(),
                                {{"ID_PALLET", "Pallet", 55},
                                 {"CAMARA", "Câmara", 135},
                                 {"ENDERECO", "Endereço", 80},
                                 {"QUANTIDADE", "Qtde.", 45},
                                 {"QUANTIDADE_RESERVADA", "Reserva", 55}},
                                396);
    btnAdicionaCaixa = botao(dono, gbReservas, "btnAdicionaCaixa", "Incluir", "Inclui Itens Pedido", 8);
    btnExcluiCaixa = botao(dono, gbReservas, "btnExcluiCaixa", "Excluir", "Exclui Itens Pedido", 92);
    btnAdicionaPallet = botao(dono, gbReservas, "btnAdicionaPallet", "Incluir", "Inclui Itens Pedido", 396);
    btnExcluiPallet = botao(dono, gbReservas, "btnExcluiPallet", "Excluir", "Exclui Itens Pedido", 480);
    rotulo(dono, gbReservas, "lblTituloTotalItem", "Total do Ítem:", 8, 188, 90);
    lblTotalItem = rotulo(dono, gbReservas, "lblTotalItem", "", 100, 188, 60);
    rotulo(dono, gbReservas, "lblTituloFaltam", "Faltam:", 180, 188, 60);
    lblFaltam = rotulo(dono, gbReservas, "lblFaltam", "", 240, 188, 60);

    // The handlers capture this object while the buttons belong to the item form, so it has to
    // exist for as long as they can be clicked.
    btnAdicionaCaixa->onClick = [this](forms::Component* s) { btnAdicionaCaixaClick(s); };
    btnExcluiCaixa->onClick = [this](forms::Component* s) { btnExcluiCaixaClick(s); };
    btnAdicionaPallet->onClick = [this](forms::Component* s) { btnAdicionaPalletClick(s); };
    btnExcluiPallet->onClick = [this](forms::Component* s) { btnExcluiPalletClick(s); };
}

// The dialogs were created with a reference to this object, so they are destroyed along with it
// and not left to the item form that owns them.
AbaReservas::~AbaReservas() {
    if (F_DigitacaoPedidoDetalheReservaCaixa) forms::Component::destroy(F_DigitacaoPedidoDetalheReservaCaixa);
    if (F_DigitacaoPedidoDetalheReservaPallet) forms::Component::destroy(F_DigitacaoPedidoDetalheReservaPallet);
}

// Closing first makes the query run again with the current item's number instead of keeping the
// rows of the previous one.
void AbaReservas::abre(db::Query& q) {
    q.close();
    q.paramByName("SEQUENCIAL_ITEM_PEDIDO").setAsFloat(contexto_.sequencialItem());
    q.open();
}

// Reads the item's field as it stands now, so a quantity not yet saved counts. In the default
// rounding mode halves go to the even number: 2.5 gives 2 and 3.5 gives 4.
double AbaReservas::quantidadeItem() const {
    return std::nearbyint(contexto_.item().fieldByName("QUANTIDADE").asFloat());
}

// Gives the total from the last refresh, not a fresh read, and 0 while the query is closed.
double AbaReservas::totalReservado() const {
    return Q_Reserva->active() ? Q_Reserva->fieldByName("TOTAL_RESERVADO").asFloat() : 0;
}

// Run this after any change to the reservations or to the item shown. Q_Reserva has to be reopened
// before the labels are worked out, because totalReservado reads from it.
void AbaReservas::AtualizaDadosReserva() {
    abre(*Q_ReservaPallet);
    abre(*Q_ReservaCaixa);
    abre(*Q_Reserva);
    const double faltam = quantidadeItem() - totalReservado();
    // Anything below one whole unit shows as "0", which also covers reserving too much: 50 ordered
    // with 53 reserved gives -3 and shows "0".
    lblFaltam->setCaption(faltam < 1 ? "0" : grid::formatNumber(faltam, "00"));
    lblTotalItem->setCaption(grid::formatNumber(quantidadeItem(), "00"));
}

void AbaReservas::btnAdicionaCaixaClick(forms::Component*) {
    // The dialog is created once and reused. The result of create is not kept and the next
    // statement goes through the global pointer, so creation itself must have set it.
    if (!F_DigitacaoPedidoDetalheReservaCaixa)
        forms::Form::create<TF_DigitacaoPedidoDetalheReservaCaixa>(&contexto_.itemForm, *this);
    F_DigitacaoPedidoDetalheReservaCaixa->Abre();
}

void AbaReservas::btnAdicionaPalletClick(forms::Component*) {
    if (!F_DigitacaoPedidoDetalheReservaPallet)
        forms::Form::create<TF_DigitacaoPedidoDetalheReservaPallet>(&contexto_.itemForm, *this);
    F_DigitacaoPedidoDetalheReservaPallet->Abre();
}

// Removes the box on the query's current row, after a confirmation. With the query closed or empty
// there is no row to take the key from, so the click does nothing.
void AbaReservas::btnExcluiCaixaClick(forms::Component*) {
    if (!Q_ReservaCaixa->active() || Q_ReservaCaixa->isEmpty()) return;
    if (!confirma("Deseja excluir a Caixa da reserva?")) return;
    exclui("DELETE /*PRG# 271*/ FROM orvex_ven.item_reserva_caixa WHERE id_item_reserva_caixa = :CHAVE",
           Q_ReservaCaixa->fieldByName("ID_ITEM_RESERVA_CAIXA").value());
    // Drops the deleted box from the grid and recounts the total, which falls by one.
    AtualizaDadosReserva();
}

// Same steps as for a box, but the row stands for the pallet's whole reserved quantity: deleting
// one that reserves 30 lowers the total by 30.
void AbaReservas::btnExcluiPalletClick(forms::Component*) {
    if (!Q_ReservaPallet->active() || Q_ReservaPallet->isEmpty()) return;
    if (!confirma("Deseja excluir o Pallet da reserva?")) return;
    exclui("DELETE /*PRG# 271*/ FROM orvex_ven.item_reserva_pallet WHERE id_item_reserva_pallet = :CHAVE",
           Q_ReservaPallet->fieldByName("ID_ITEM_RESERVA_PALLET").value());
    AtualizaDadosReserva();
}

}  // namespace orders
