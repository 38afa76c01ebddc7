#pragma once
// "Impressão de Pedidos": prints the orders chosen in the order list (those
// under key 2 of ORVEX.CLAUSULA_IN) as sales sheets ("Venda", or the second
// commercial layout for orders whose category asks for model "B"), as
// distribution sheets, or as a text sheet on a dot-matrix printer. A real
// print (from the print button or from the preview window) marks the orders
// of key 2 as printed once it succeeded.
#include "framework/U_Print_Form5.h"
#include "platform/db/Query.h"
#include "platform/textprint/TextPrinter.h"

#include <memory>
#include <string>

namespace forms {
class CheckBox;
class Label;
class RadioGroup;
}  // namespace forms
namespace report {
class Band;
class Report;
}  // namespace report

class TF_DigitacaoPedidoParametroRelatorio : public TF_Print_Form5 {
public:
    explicit TF_DigitacaoPedidoParametroRelatorio(forms::Component* owner,
                                                  std::string name = "F_DigitacaoPedidoParametroRelatorio");
    ~TF_DigitacaoPedidoParametroRelatorio() override;
    std::string className() const override { return "TF_DigitacaoPedidoParametroRelatorio"; }

    void FormShow(forms::Component* sender);
    // Both the print and the preview buttons.
    void B_ImprimeClick(forms::Component* sender);
    void RadioGroup1Click(forms::Component* sender);
    void RadioGroup2Click(forms::Component* sender);
    // Prints the current order of Q_Pedidos on the dot-matrix sheet below page line LinhaInicial.
    void ImprimePedidoMatricial(int LinhaInicial);

    // The company name shown, and the print model of the list's current order ("B": RepModeloB).
    std::string NomeEmpresa;
    std::string ModeloImpressao;

    forms::RadioGroup* RadioGroup1;
    forms::RadioGroup* RadioGroup2;
    forms::CheckBox* CheckBox2;
    forms::Label* Label1;
    forms::Label* Label2;
    db::Query Q_Pedidos{"Q_Pedidos"};
    db::Query Q_ItemPedido{"Q_ItemPedido"};
    textprint::TextPrinter RDprint1;
    std::unique_ptr<report::Report> Report1;
    std::unique_ptr<report::Report> Report2;
    std::unique_ptr<report::Report> RepModeloB;

    // The report of the chosen layout (nullptr for the dot-matrix sheet).
    report::Report* RelatorioEscolhido();
    // The reports' pagination: restarted by each report's before-print, and
    // applied to each order header (which also reopens the order's items).
    void ReiniciaPaginacao();
    void PaginaPedidoPublico(report::Band& cabecalho);

private:
    void ImprimeMatricial(bool visualizar);
    void MarcaPedidosImpressos();
    // Reopens the items of the current order of Q_Pedidos.
    void AbreItensPedido();
    void ConstroiRelatorios();
    int contadorPedidos_ = 1;
};

extern TF_DigitacaoPedidoParametroRelatorio* F_DigitacaoPedidoParametroRelatorio;
