#pragma once
// Loads of re-invoiced orders. An order entered for the goods of a return
// report skips load assembly: it goes at once onto a released, shipped load
// of its own, shared by the report's re-invoicing orders. These routines act
// for the return-report window (orders/JanelaBoletimOcorrencia.h) on behalf
// of the order form, and read the report, its transport data and the order
// record from that window.
#include <string>

namespace loads {

// Puts the order on the report's re-invoicing load, inserting the load when
// the report has none open. When relating the order or putting it on the
// load fails, a load this call inserted is deleted before the error is
// raised, so that no released, shipped load is left without an order.
void GeraRomaneioRefaturamento(double pedido, double boletim);

// The load of the report's first relation row whose order is neither
// invoiced nor has a cancelled outgoing invoice; 0 when there is none.
double RetornaRomaneioRefaturamento(double boletim);

// Records the relation of report, load and order (once), committed.
void RelacionaPedidoBoletim(double romaneio, double pedido, double boletim);

// Undoes a re-invoicing in one committed block: the report's pending state
// (unless the report window's switch is shown), the order's relation rows,
// its items and the order itself; then refreshes the report window's record.
void DesfazRefaturamento(double pedido);

// Copies the report's pending state and its description ("SIM" when
// re-invoiced and nothing pending, else "NÃO") into the report window's
// record, when that record is being edited or inserted.
void AtualizaSituacaoRefaturamento();

// A plate as the load keeps it: 7 characters without a hyphen (after
// trimming) get a space after the third ("ABC1234" -> "ABC 1234"); any other
// value is kept as it is.
std::string FormataPlacaRefaturamento(const std::string& placa);

}  // namespace loads
