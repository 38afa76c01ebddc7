/*
 * Reserves whole or partial pallets for an order item. The statement groups the shared candidate
 * boxes by pallet and works out what each one offers; the base class lists them and collects the
 * checked rows. ReservarClick spreads the item's missing quantity over those rows in list order,
 * writing one reservation per pallet until nothing is missing.
 */
#include "orders/U_DigitacaoPedidoDetalheReservaPallet.h"

#include "orders/U_DigitacaoPedidoDetalheProdutoReservas.h"
#include "platform/db/Convert.h"
#include "platform/db/Query.h"
#include "platform/forms/DialogService.h"

#include <cmath>

TF_DigitacaoPedidoDetalheReservaPallet* F_DigitacaoPedidoDetalheReservaPallet = nullptr;

namespace {

// One row per pallet of candidate boxes; a box reserved alone is already
// out of the candidates, so it lowers what its pallet offers.
std::string sqlPallets() {
    // DISPONIVEL adds up the units of the boxes when the product's handling form is 'L' and counts
    // boxes otherwise: three boxes of 30 units offer 90 or 3. A search condition lands before the
    // GROUP BY, so it filters boxes ahead of the grouping.
    return std::string(
               "SELECT /*PRG# 271*/ 0 SELECIONADO, PA.ID_PALLET, C.DESCRICAO CAMARA, EC.DESCRICAO ENDERECO,"
               " MIN(") +
           orders::kDataProducaoCaixa +
           ") MENOR_DATA_PRODUCAO, MIN(LE.DATA_VALIDADE) MENOR_DATA_VALIDADE,"
           " SUM(DECODE(PR.FORMA_MOVIMENTACAO, 'L', LE.QUANTIDADE_UNIDADES, 1)) DISPONIVEL" +
           orders::sqlCaixasCandidatas() +
           " GROUP BY PA.ID_PALLET, C.DESCRICAO, EC.DESCRICAO ORDER BY MENOR_DATA_PRODUCAO, ENDERECO";
}

}  // namespace

TF_DigitacaoPedidoDetalheReservaPallet::TF_DigitacaoPedidoDetalheReservaPallet(forms::Component* owner,
                                                                               orders::AbaReservas& aba,
                                                                               std::string name)
    : ReservaSelecaoBase(owner, aba, std::move(name), "Detalhe - Seleção de Pallet", sqlPallets(),
                         "AND TO_CHAR(PA.ID_PALLET) LIKE :PESQUISA", "ID_PALLET", "Pallet",
                         {{"ID_PALLET", "Pallet", 70, ""},
                          {"CAMARA", "Câmara", 170, ""},
                          {"ENDERECO", "Endereço", 100, ""},
                          {"MENOR_DATA_PRODUCAO", "Menor Data Produção", 140, "dd/mm/yyyy"},
                          {"MENOR_DATA_VALIDADE", "Menor Data Validade", 140, "dd/mm/yyyy"},
                          {"DISPONIVEL", "Disponível", 80, ""}}) {
    F_DigitacaoPedidoDetalheReservaPallet = this;
}

TF_DigitacaoPedidoDetalheReservaPallet::~TF_DigitacaoPedidoDetalheReservaPallet() {
    // Leaves the pointer alone when a newer pallet dialog has taken it over.
    if (F_DigitacaoPedidoDetalheReservaPallet == this) F_DigitacaoPedidoDetalheReservaPallet = nullptr;
}

void TF_DigitacaoPedidoDetalheReservaPallet::ReservarClick(forms::Component*) {
    if (forms::messageDlg("Deseja incluir os Pallet's selecionados na reserva?", forms::MsgKind::confirmation,
                          {forms::MsgButton::yes, forms::MsgButton::no}) != forms::mrYes)
        return;
    // The item's group is refreshed and the dialog closed also after a failure.
    auto conclui = [this] {
        aba_.AtualizaDadosReserva();
        close();
    };
    try {
        // With 100 ordered and 40 reserved, 60 are missing. Two checked pallets of 36 then reserve
        // 36 and 24; the rest goes 60, 24, -12, and a third pallet would not be touched.
        double restante = aba_.quantidadeItem() - aba_.totalReservado();
        db::Query insere("Q_InsereReservaPallet");
        insere.setDatabaseName("Data_Base");
        insere.sql().setText(
            "INSERT /*PRG# 271*/ INTO orvex_ven.item_reserva_pallet (SEQUENCIAL_ITEM_PEDIDO, ID_PALLET, data_reserva,"
            " usuario_reserva, QUANTIDADE_RESERVADA) VALUES (:SEQUENCIAL_ITEM_PEDIDO, :ID_PALLET, SYSDATE, USER,"
            " :QUANTIDADE_RESERVADA)");
        // The rows come in the statement's order, so pallets with the earliest production date are
        // used up first.
        for (const auto& [pallet, disponivel] : selecionados("DISPONIVEL")) {
            if (restante <= 0) break;
            const double quantidade = db::toFloatOrZero(disponivel);
            insere.paramByName("SEQUENCIAL_ITEM_PEDIDO").setAsFloat(aba_.contexto().sequencialItem());
            insere.paramByName("ID_PALLET").setValue(pallet);
            insere.paramByName("QUANTIDADE_RESERVADA").setAsFloat(quantidade <= restante ? quantidade : restante);
            insere.execSQL();
            // The pallet's full quantity is subtracted, rounded to a whole number, and not just
            // the part reserved; a rest at or below 0 ends the loop.
            restante -= std::nearbyint(quantidade);
        }
    } catch (...) {
        try {
            conclui();
        } catch (...) {
            // the reservation's own failure is the one reported
        }
        // Passes on the insert failure after the refresh; reservations written before it are not
        // undone here.
        throw;
    }
    conclui();
}
