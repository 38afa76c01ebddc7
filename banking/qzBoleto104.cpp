/*
 * Reshapes the general slip for Caixa in place, while the form is constructed. The base supplies
 * four bands of named items; each band gets one logo, then the payer's receipt, the registration
 * form and the compensation form go through one shared set of caption, column and rule changes.
 * The receipt is finished last, with its own heading and service lines. Items are found by name,
 * so the order of removing, adding and editing matters.
 */
#include "banking/qzBoleto104.h"

#include "banking/qzFormularioBoleto.h"

namespace banking {

namespace {

const LogoBoleto kLogos104[] = {
    {"imgNomeBancoEntrega", "104", 3, 3, 136, 32, true},
    {"imgNomeBanco", "104", 1, 2, 134, 32, true},
    {"imgNomeBanco2", "104", 1, -1, 132, 32, true},
    {"imgNomeBanco3", "104", 1, 2, 132, 32, true},
};

const ComponenteBoleto kCabecalhoRecibo[] = {
    {"lblReciboSacado", TipoComponente::rotulo, 581, 1, 125, 19, 12, false, 'R', "Recibo do Pagador"},
    {"txtLinhaDigitavel4", TipoComponente::rotulo, 224, 16, 481, 19, 16, false, 'C', ""},
    {"QRMemo1", TipoComponente::memo, 43, 343, 633, 36, 9, false, 'C', ""},
};

}  // namespace

TBoleto104::TBoleto104() : TBoleto(false) {
    report::Band* partes[] = {QRBandComprovanteEntrega, QRSubDetail1, QRFichaRegistro, bandDetalhe};
    for (int i = 0; i < 4; ++i) Construir(*partes[i], std::span(&kLogos104[i], 1));
    Componente("txtNomeBanco").setBounds(0, 10, 136, 19);
    Componente("txtNomeBanco3").setBounds(0, 10, 136, 19);

    const char* sufixos[] = {"", "2", "3"};
    // The suffixes "", "2" and "3" name the items of partes[1], partes[2] and partes[3]; the
    // delivery receipt takes no part in these changes.
    for (int i = 0; i < 3; ++i) {
        const std::string s = sufixos[i];
        report::Band& parte = *partes[i + 1];
        Texto("lblLocalPagamento" + s).setCaption("Local de Pagamento");
        TextoBoleto& especie = Texto("lblEspecieMoeda" + s);
        especie.setCaption("Espécie Moeda");
        especie.setLeft(172);
        especie.setWidth(55);
        Texto("lblQuantidadeMoeda" + s).setCaption("Quantidade Moeda ");
        Texto("lblValorMoeda" + s).setCaption("xValor");
        Texto("lblValorDescontoAbatimento" + s).setCaption("(-) Desconto");
        Texto("lblOutrasDeducoes" + s).setCaption("(-) Outras Deduções/Abatimentos");
        Texto("lblValorMoraMulta" + s).setCaption("(+) Mora/Multa/Juros");
        // No CIP column: the document date narrower, the next boxes moved left.
        Remover("QRLabel" + std::to_string(i + 1));
        // The middle form spells this item txtCip2, so its name cannot be built from the suffix.
        Remover(i == 1 ? "txtCip2" : "txtCIP" + s);
        Componente("lblDataDocumento" + s).setWidth(i == 0 ? 99 : 107);
        Componente("txtDataDocumento" + s).setWidth(100);
        Componente("lblNumeroDocumento" + s).setLeft(113);
        Componente("txtNumeroDocumento" + s).setLeft(113);
        Componente("lblCarteira" + s).setLeft(i == 2 ? 116 : 114);
        Componente("txtCarteira" + s).setLeft(113);
        Componente("txtEspecieMoeda" + s).setLeft(172);
        Componente("txtEspecieMoeda" + s).setWidth(55);
        for (int x : {97, 126, 127, 181}) RemoverRegras(parte, true, x);
        // The row limits come from the label tops less one, so the same two rules fit forms whose
        // rows sit at different heights. With label tops of 114, 139 and 162, the line at x 111
        // would run from 113 to 161 through both rows, and the one at x 169 from 138 to 161
        // through the lower row alone.
        const int linhaDocumento = Componente("lblDataDocumento" + s).top() - 1;
        const int linhaUso = Componente("lblUsoBanco" + s).top() - 1;
        const int linhaInstrucoes = Componente("lblInstrucoes" + s).top() - 1;
        const RegraBoleto novas[] = {{true, 111, linhaDocumento, linhaInstrucoes},
                                     {true, 169, linhaUso, linhaInstrucoes}};
        Regras(parte, novas);
        MemoBoleto& memo = Componente<MemoBoleto>("txtInstrucoes" + s);
        memo.setFont(report::Font::pixels(8));
        memo.setWidth(500);
    }

    // The payer's receipt: its own heading, the bank's service lines and a lower cut line.
    Remover("lblReciboPagador");
    // Has to go before kCabecalhoRecibo is added, because that table brings in a new item of the
    // same name.
    Remover("lblReciboSacado");
    Remover("txtLinhaDigitavel");
    QRSubDetail1->setHeight(390);
    for (const ComponenteBoleto& c : kCabecalhoRecibo) Adicionar(*QRSubDetail1, c);
    // QRMemo1 exists only once the loop above has added it. Its box ends at 343 + 36 = 379, just
    // above the cut line that is moved to 380, and both fit in the band height of 390.
    Componente<MemoBoleto>("QRMemo1").DefinirLinhas(
        {QStringLiteral("SAC CAIXA: 0800 726 0101 (informações, reclamações, sugestões e elogios)"),
         QStringLiteral("Para pessoas com deficiência auditiva ou de fala: 0800 726 2492"),
         QStringLiteral("Ouvidoria: 0800 725 7474    ") + EnderecoOuvidoriaCaixa()});
    Componente("QRShape1").setTop(380);
    report::Image& oculta = QRSubDetail1->add<report::Image>("imgNomeBancox3");
    oculta.setBounds(25, 721, 108, 27);
    oculta.setEnabled(false);

    bandDetalhe->setHeight(380);
    Componente("imgCodigoBarras3").setBounds(21, 316, 413, 50);
}

}  // namespace banking
