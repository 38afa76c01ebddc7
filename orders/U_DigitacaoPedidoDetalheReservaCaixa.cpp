/*
 * Lets the user reserve single boxes for an order item. The constructor hands the base class a
 * box-level statement, the search condition, the key column and the grid columns, and the base
 * class does the listing, searching and checking. ReservarClick then takes the checked keys from
 * selecionados, inserts one reservation per box, and refreshes the reservations tab before
 * closing.
 */
#include "orders/U_DigitacaoPedidoDetalheReservaCaixa.h"

#include "orders/U_DigitacaoPedidoDetalheProdutoReservas.h"
#include "platform/db/Query.h"
#include "platform/forms/DialogService.h"

TF_DigitacaoPedidoDetalheReservaCaixa* F_DigitacaoPedidoDetalheReservaCaixa = nullptr;

namespace {

// The aliases must match the column names given to the constructor below. The shared part ends
// with the search marker, so the ORDER BY follows whatever condition a search puts there.
std::string sqlCaixas() {
    return std::string(
               "SELECT /*PRG# 271*/ 0 SELECIONADO, LE.ID_LOTE_ENTRADA, LE.NUMERO_CAIXA, LE.ID_PALETE ID_PALLET,"
               " C.DESCRICAO CAMARA, EC.DESCRICAO ENDERECO, ") +
           orders::kDataProducaoCaixa + " DATA_PRODUCAO, LE.DATA_VALIDADE" + orders::sqlCaixasCandidatas() +
           " ORDER BY DATA_PRODUCAO, ENDERECO";
}

}  // namespace

TF_DigitacaoPedidoDetalheReservaCaixa::TF_DigitacaoPedidoDetalheReservaCaixa(forms::Component* owner,
                                                                             orders::AbaReservas& aba, std::string name)
    : ReservaSelecaoBase(owner, aba, std::move(name), "Detalhe - Seleção de Caixas", sqlCaixas(),
                         "AND LE.NUMERO_CAIXA LIKE :PESQUISA", "ID_LOTE_ENTRADA", "Caixa",
                         {{"NUMERO_CAIXA", "Caixa", 110, ""},
                          {"ID_PALLET", "Pallet", 80, ""},
                          {"CAMARA", "Câmara", 180, ""},
                          {"ENDERECO", "Endereço", 140, ""},
                          {"DATA_PRODUCAO", "Data Produção", 110, "dd/mm/yyyy"},
                          {"DATA_VALIDADE", " Data Validade", 110, "dd/mm/yyyy"}}) {
    F_DigitacaoPedidoDetalheReservaCaixa = this;
}

TF_DigitacaoPedidoDetalheReservaCaixa::~TF_DigitacaoPedidoDetalheReservaCaixa() {
    // The pointer is cleared just while it still names this dialog, so destroying an older one
    // does not lose a newer one.
    if (F_DigitacaoPedidoDetalheReservaCaixa == this) F_DigitacaoPedidoDetalheReservaCaixa = nullptr;
}

void TF_DigitacaoPedidoDetalheReservaCaixa::ReservarClick(forms::Component*) {
    if (forms::messageDlg("Deseja incluir as Caixas selecionados na reserva?", forms::MsgKind::confirmation,
                          {forms::MsgButton::yes, forms::MsgButton::no}) != forms::mrYes)
        return;
    db::Query insere("Q_InsereReservaCaixa");
    insere.setDatabaseName("Data_Base");
    insere.sql().setText(
        "INSERT /*PRG# 271*/ INTO orvex_ven.item_reserva_caixa (SEQUENCIAL_ITEM_PEDIDO, ID_LOTE_ENTRADA, data_reserva,"
        " usuario_reserva) VALUES (:SEQUENCIAL_ITEM_PEDIDO, :ID_LOTE_ENTRADA, SYSDATE, USER)");
    // Boxes need no extra value, so the second half of each pair is empty. With nothing checked
    // the loop is skipped, and the tab is still refreshed and the dialog closed.
    for (const auto& [caixa, nada] : selecionados("")) {
        insere.paramByName("SEQUENCIAL_ITEM_PEDIDO").setAsFloat(aba_.contexto().sequencialItem());
        insere.paramByName("ID_LOTE_ENTRADA").setValue(caixa);
        insere.execSQL();
    }
    aba_.AtualizaDadosReserva();
    close();
}
