/*
 * Builds the unregistered slip from the general one in two different ways. The delivery receipt
 * and the registration and compensation forms are edited item by item, while the payer's receipt
 * is emptied and built again from the tables below. Names tie the steps together: items removed or
 * renamed in the earlier steps free names that later steps use again, so the constructor's blocks
 * cannot be reordered freely. The logos go on last, two for each band.
 */
#include "banking/qzBoleto5SemRegistro.h"

namespace banking {

namespace {

// Complete contents of the new payer's receipt. After the type come left, top, width and height,
// and the positions are tied to kRegrasReciboSemRegistro: the row between the rules at y 113 and
// 138 has its captions at 114 and its values at 126. Moving a row therefore means changing both
// tables. The txt items start with an empty caption, and the dashed cut line at 383 closes the
// receipt.
const ComponenteBoleto kReciboSemRegistro[] = {
    {"txtNomeBanco", TipoComponente::rotulo, 0, 5, 136, 30, 13, true, 'C', ""},
    {"txtCodigoBanco", TipoComponente::rotulo, 136, 5, 84, 30, 24, true, 'C', ""},
    {"QRLabel5", TipoComponente::rotulo, 225, 14, 285, 19, 16, false, 'R', "CNR - COBRANÇA NÃO REGISTRADA"},
    {"lblReciboSacado", TipoComponente::rotulo, 406, 14, 296, 19, 16, false, 'R', "Recibo do Sacado"},
    {"lblParcela", TipoComponente::rotulo, 516, 36, 53, 11, 8, false, 'L', "Parcela"},
    {"lblDataVencimento", TipoComponente::rotulo, 608, 36, 53, 11, 8, false, 'L', "Vencimento"},
    {"lblLocalPagamento", TipoComponente::rotulo, 2, 37, 510, 19, 8, false, 'L',
     "Local de Pagamento (Pagável preferencialmente em qualquer agência até o vencimento)"},
    {"txtLocalPagamento", TipoComponente::rotulo, 8, 46, 502, 15, 11, false, 'L', ""},
    {"txtParcela", TipoComponente::rotulo, 519, 46, 78, 17, 12, true, 'C', ""},
    {"txtDataVencimento", TipoComponente::rotulo, 615, 46, 98, 17, 12, true, 'C', ""},
    {"lblNomeCedente", TipoComponente::rotulo, 2, 61, 510, 11, 8, false, 'L', "Cedente"},
    {"lblAgenciaCodigoCedente", TipoComponente::rotulo, 516, 61, 190, 11, 8, false, 'L', "Agência/Código Cedente"},
    {"txtNomeCedente", TipoComponente::rotulo, 8, 71, 502, 15, 11, false, 'L', ""},
    {"txtAgenciaCodigoCedente", TipoComponente::rotulo, 510, 71, 179, 15, 11, false, 'R', ""},
    {"txtCedenteRuaNumeroComplementoBairro", TipoComponente::rotulo, 8, 86, 475, 15, 11, false, 'L', ""},
    {"lbUsoBanco", TipoComponente::rotulo, 516, 86, 190, 13, 8, false, 'L', "Para Uso do Banco"},
    {"txtCedenteCEPEstado", TipoComponente::rotulo, 8, 100, 475, 15, 11, false, 'L', ""},
    {"lblDataDocumento", TipoComponente::rotulo, 2, 114, 129, 11, 8, false, 'L', "Data de Emissão"},
    {"lblNumeroDocumento", TipoComponente::rotulo, 132, 114, 95, 11, 8, false, 'L', "Número do Documento"},
    {"lblEspecieDocumento", TipoComponente::rotulo, 234, 114, 69, 11, 8, false, 'L', "Espécie Doc."},
    {"lblAceite", TipoComponente::rotulo, 314, 114, 61, 11, 8, false, 'L', "Aceite"},
    {"lblDataProcessamento", TipoComponente::rotulo, 386, 114, 117, 11, 8, false, 'L', "Data do Processamento"},
    {"lblNossoNumero", TipoComponente::rotulo, 516, 114, 190, 13, 8, false, 'L', "Nosso Número"},
    {"txtDataDocumento", TipoComponente::rotulo, 1, 126, 117, 15, 11, false, 'C', ""},
    {"txtNumeroDocumento", TipoComponente::rotulo, 128, 126, 103, 15, 11, false, 'C', ""},
    {"txtEspecieDocumento", TipoComponente::rotulo, 230, 126, 79, 15, 11, false, 'C', ""},
    {"txtAceite", TipoComponente::rotulo, 310, 126, 71, 15, 11, false, 'C', ""},
    {"txtDataProcessamento", TipoComponente::rotulo, 381, 126, 128, 15, 11, false, 'C', ""},
    {"txtNossoNumero", TipoComponente::rotulo, 514, 126, 175, 15, 11, false, 'R', ""},
    {"lblUsoBanco", TipoComponente::rotulo, 2, 139, 129, 11, 8, false, 'L', "Uso do Banco"},
    {"lblCarteira", TipoComponente::rotulo, 132, 139, 45, 11, 8, false, 'L', "Carteira"},
    {"lblEspecieMoeda", TipoComponente::rotulo, 184, 139, 47, 33, 8, false, 'L', "Espécie"},
    {"lblValorDocumento", TipoComponente::rotulo, 516, 139, 101, 11, 8, false, 'L', "(=) Valor do Documento"},
    {"lblQuantidadeMoeda", TipoComponente::rotulo, 233, 140, 54, 11, 8, false, 'L', "Quantidade"},
    {"lblValorMoeda", TipoComponente::rotulo, 386, 140, 117, 13, 8, false, 'L', "Valor"},
    {"txtValorDocumento", TipoComponente::rotulo, 512, 148, 177, 23, 12, true, 'R', ""},
    {"txtUsoBanco", TipoComponente::rotulo, 8, 150, 117, 15, 11, false, 'C', ""},
    {"txtCarteira", TipoComponente::rotulo, 128, 150, 53, 15, 11, false, 'C', ""},
    {"txtEspecieMoeda", TipoComponente::rotulo, 179, 150, 52, 15, 11, false, 'C', ""},
    {"txtQuantidadeMoeda", TipoComponente::rotulo, 230, 150, 153, 15, 11, false, 'C', ""},
    {"txtValorMoeda", TipoComponente::rotulo, 381, 150, 128, 15, 11, false, 'C', ""},
    {"lblInstrucoes", TipoComponente::rotulo, 2, 162, 510, 11, 8, false, 'L',
     "Instruções (Todas as informações deste bloqueto são de exclusiva responsabilidade do cedente.)"},
    {"lblValorDescontoAbatimento", TipoComponente::rotulo, 516, 163, 190, 11, 8, false, 'L', "(-) Desconto/Abatimento"},
    {"txtInstrucoes", TipoComponente::memo, 7, 174, 502, 105, 9, false, 'L', ""},
    {"txtValorDescontoAbatimento", TipoComponente::rotulo, 510, 174, 179, 15, 11, false, 'R', ""},
    {"QRLabel1", TipoComponente::rotulo, 516, 187, 190, 11, 8, false, 'L', "(-) Outras Deduções"},
    {"txtValorDescontoAbatimentoB", TipoComponente::rotulo, 510, 198, 179, 15, 11, false, 'R', ""},
    {"lblValorMoraMulta", TipoComponente::rotulo, 516, 211, 190, 11, 8, false, 'L', "(+) Mora/Multa"},
    {"txtValorMoraMulta", TipoComponente::rotulo, 510, 222, 179, 15, 11, false, 'R', ""},
    {"QRLabel2", TipoComponente::rotulo, 516, 236, 190, 11, 8, false, 'L', "(+) Outros Acréscimos"},
    {"txtValorMoraMultaB", TipoComponente::rotulo, 510, 246, 179, 16, 11, false, 'R', ""},
    {"lblValorCobrado", TipoComponente::rotulo, 516, 259, 190, 11, 8, false, 'L', "(=) Valor Cobrado"},
    {"txtValorCobrado", TipoComponente::rotulo, 510, 270, 179, 15, 11, false, 'R', ""},
    {"lblSacadoCPFCGC", TipoComponente::rotulo, 516, 283, 190, 11, 8, false, 'L', "CPF/CNPJ do Sacado"},
    {"txtSacadoNome", TipoComponente::rotulo, 32, 286, 475, 15, 11, false, 'L', ""},
    {"lblSacado", TipoComponente::rotulo, 2, 288, 510, 11, 8, false, 'L', "Sacado"},
    {"txtSacadoCPFCGC", TipoComponente::rotulo, 528, 294, 181, 25, 11, false, 'L', ""},
    {"txtSacadoRuaNumeroComplemento", TipoComponente::rotulo, 32, 300, 475, 15, 11, false, 'L', ""},
    {"lblCodigoBaixa", TipoComponente::rotulo, 516, 313, 190, 11, 8, false, 'L', "Código de Baixa"},
    {"txtSacadoCEPBairroCidadeEstado", TipoComponente::rotulo, 32, 314, 475, 15, 11, false, 'L', ""},
    {"txtCodigoBaixa", TipoComponente::rotulo, 528, 324, 181, 16, 11, false, 'L', ""},
    {"lblSacadoAvalista", TipoComponente::rotulo, 2, 328, 510, 11, 8, false, 'L', "Sacador / Avalista "},
    {"txtSacadoAvalistaNome", TipoComponente::rotulo, 70, 328, 306, 11, 8, true, 'L', ""},
    {"txtSacadoAvalistaCPFCGC", TipoComponente::rotulo, 381, 328, 121, 11, 8, true, 'L', ""},
    {"lblRecebidoComCheque", TipoComponente::rotulo, 8, 340, 233, 11, 8, false, 'L',
     "Recebimento através do cheque núm.                             do banco"},
    {"lblAutenticacaoMecanica", TipoComponente::rotulo, 516, 341, 190, 11, 8, false, 'L', "Autenticação mecânica"},
    {"lblRecebidoComChequeB", TipoComponente::rotulo, 8, 349, 233, 11, 8, false, 'L',
     "Esta quitação só terá validade após o pagamento do cheque pelo"},
    {"lblRecebidoComChequeC", TipoComponente::rotulo, 8, 358, 233, 11, 8, false, 'L', "banco sacado."},
    {"QRShape1", TipoComponente::tracejado, 1, 383, 721, 2, 0, false, 'L', ""},
};

// Two rows for each band, bank 399 first and bank 356 second, in the band order used at the end of
// the constructor. Both logos of a pair cover the same corner. The compensation form's logo is
// called imgNomeBanco03, which keeps it distinct from the disabled imgNomeBanco3 on the payer's
// receipt.
const LogoBoleto kLogosSemRegistro[] = {
    {"imgNomeBancoEntrega", "399", 17, 7, 108, 27, false}, {"imgNomeBancoEntregaReal", "356", 2, 3, 136, 32, true},
    {"imgNomeBanco", "399", 17, 6, 108, 27, false},        {"imgNomeBancoReal", "356", 2, 2, 132, 32, true},
    {"imgNomeBanco2", "399", 17, 2, 108, 27, false},       {"imgNomeBancoReal2", "356", 2, 0, 133, 29, true},
    {"imgNomeBanco03", "399", 17, 6, 108, 27, false},      {"imgNomeBancoReal3", "356", 2, 2, 132, 32, true},
};

// Grid of the new receipt: true marks a vertical rule, followed by its x and its y range, and
// false a horizontal one, followed by its y and its x range. The amount boxes on the right are 24
// high, from 162 to 282, and their inner rules start at x 512 so that they do not cut through the
// instructions. The divider at x 512 stops at 282, which leaves the payer block down to 340 as one
// open box.
const RegraBoleto kRegrasReciboSemRegistro[] = {
    {false, 35, 0, 717},    {false, 59, 0, 716},    {false, 83, 1, 717},    {false, 113, 1, 717},
    {false, 138, 1, 717},   {false, 162, 1, 717},   {false, 186, 512, 717}, {false, 210, 512, 717},
    {false, 234, 512, 717}, {false, 258, 512, 717}, {false, 282, 1, 717},   {false, 340, 0, 717},
    {true, 1, 35, 341},     {true, 126, 114, 162},  {true, 182, 139, 163},  {true, 230, 114, 162},
    {true, 310, 114, 138},  {true, 383, 114, 162},  {true, 512, 36, 282},   {true, 604, 35, 60},
    {true, 717, 35, 341},
};

}  // namespace

TBoletoSemRegistro::TBoletoSemRegistro() : TBoleto(false) {
    PreviewPersonalizado = false;
    // With the callback cleared, no before-print handler runs for the compensation band of this
    // form.
    bandDetalhe->onBeforePrint = nullptr;

    // The delivery receipt: the older wording.
    Texto("QRLabel8").setCaption("Cedente");
    Texto("QRLabel9").setCaption("Agência/Código Cedente");
    Texto("QRLabel10").setCaption("Sacado");
    Componente("txtNomeBancoEntrega").setBounds(2, 5, 137, 29);

    // Registration and compensation forms: the instalment beside the due date,
    // no assignor address and no CIP column.
    const std::string sufixos[] = {"2", "3"};
    report::Band* partes[] = {QRFichaRegistro, bandDetalhe};
    // Pass 0 edits the registration form and pass 1 the compensation form. Their rows sit at
    // slightly different heights, hence the pairs of values chosen by i, such as a field top of 43
    // or 47.
    for (int i = 0; i < 2; ++i) {
        const std::string& s = sufixos[i];
        report::Band& parte = *partes[i];
        const int topoCampos = i == 0 ? 43 : 47;
        TextoBoleto& legendaVencimento = Texto("lblDataVencimento" + s);
        // Templates whose names are filled in below for each form. The caption takes its top from
        // the existing due date caption, so the two stay on one line; the value box ends at 519 +
        // 78 = 597, short of the dividing rule at x 604.
        const ComponenteBoleto parcela[] = {
            {"", TipoComponente::rotulo, 516, legendaVencimento.top(), 53, 11, 8, false, 'L', "Parcela"},
            {"", TipoComponente::rotulo, 519, topoCampos, 78, 16, 12, true, 'C', ""},
        };
        // The names are kept in local strings because nome only receives the pointer from c_str().
        // Taking it straight from the concatenation would leave the pointer dangling before
        // Adicionar reads it.
        const std::string nomeLegenda = "lblParcela" + s;
        const std::string nomeCampo = "txtParcela" + s;
        ComponenteBoleto legenda = parcela[0];
        legenda.nome = nomeLegenda.c_str();
        ComponenteBoleto campo = parcela[1];
        campo.nome = nomeCampo.c_str();
        Adicionar(parte, legenda);
        Adicionar(parte, campo);
        legendaVencimento.setLeft(608);
        legendaVencimento.setWidth(98);
        TextoBoleto& vencimento = Texto("txtDataVencimento" + s);
        vencimento.setBounds(615, topoCampos, 98, 16);
        vencimento.setAlignment(report::Alignment::center);
        // The divider between instalment and due date is 25 long: y 31 to 56 on the registration
        // form and 37 to 62 on the compensation form. The due date items start to its right, at
        // 608 and 615.
        const int topoRegra = i == 0 ? 31 : 37;
        const RegraBoleto divisao[] = {{true, 604, topoRegra, topoRegra + 25}};
        Regras(parte, divisao);

        Remover("txtEnderecoCedente" + s);
        TextoBoleto& legendaCedente = Texto("lblNomeCedente" + s);
        legendaCedente.setCaption("Cedente");
        legendaCedente.setWidth(510);
        report::Item& nome = Componente("txtNomeCedente" + s);
        // Only the position and width change; the present height is read and passed back, since
        // setBounds sets all four values.
        nome.setBounds(i == 0 ? 8 : 6, i == 0 ? 68 : 72, 502, nome.height());
        Texto("lblAgenciaCodigoCedente" + s).setCaption("Agência/Código Cedente");
        Texto("lblSacado" + s).setCaption("Sacado");
        Texto("lblSacadoCPFCGC" + s).setCaption("CPF/CNPJ do Sacado");
        Texto("lblDataDocumento" + s).setCaption("Data de Emissão");

        // i + 2 gives QRLabel2 on the registration form and QRLabel3 on the compensation form.
        // Both names are used again further down, QRLabel3 by a rename and QRLabel2 by the new
        // receipt, so these removals have to come first.
        Remover("QRLabel" + std::to_string(i + 2));
        Remover(i == 0 ? "txtCip2" : "txtCIP3");
        // Without the rule at x 97 the bank's-use box takes over the freed column. Its value then
        // spans 8 to 125, the same as txtUsoBanco on the new receipt.
        RemoverRegras(parte, true, 97);
        Componente("lblUsoBanco" + s).setWidth(129);
        report::Item& uso = Componente("txtUsoBanco" + s);
        uso.setLeft(8);
        uso.setWidth(117);
    }
    // These renames must follow the loop, which frees the name QRLabel3. From here on the
    // deduction and surcharge captions of both forms answer only to their QRLabel names, so later
    // code cannot reach them as lblOutrasDeducoes or lblOutrosAcrescimos.
    Renomear("lblOutrasDeducoes2", "QRLabel11");
    Renomear("lblOutrosAcrescimos2", "QRLabel13");
    Renomear("lblOutrasDeducoes3", "QRLabel3");
    Renomear("lblOutrosAcrescimos3", "QRLabel4");
    Componente("imgCodigoBarras3").setBounds(0, 316, 389, 49);
    // Moves one horizontal rule on each form by deleting it at its old height and drawing it at
    // the new one: 59 becomes 60 on the compensation form and 55 becomes 57 on the registration
    // form.
    RemoverRegras(*bandDetalhe, false, 59);
    RemoverRegras(*QRFichaRegistro, false, 55);
    const RegraBoleto compensacao[] = {{false, 60, 0, 716}};
    const RegraBoleto registro[] = {{false, 57, 0, 716}};
    Regras(*bandDetalhe, compensacao);
    Regras(*QRFichaRegistro, registro);

    // The payer's receipt has a layout of its own (built last: its captions
    // take names that the general receipt's CIP column had).
    std::vector<report::Item*> itens;
    // The items are gathered first and removed in a second loop, because removing them while
    // walking items() would change the container under the iteration. Each MarcaPosicao is skipped
    // and so stays in the band.
    for (const auto& item : QRSubDetail1->items())
        if (!dynamic_cast<MarcaPosicao*>(item.get())) itens.push_back(item.get());
    for (report::Item* item : itens) QRSubDetail1->remove(*item);
    QRSubDetail1->setHeight(388);
    // Needs the emptied band, since the table repeats names the general receipt also uses, such as
    // txtNomeBanco and txtInstrucoes. The lowest item, the cut line, ends at 383 + 2 = 385, within
    // the height of 388.
    Construir(*QRSubDetail1, kReciboSemRegistro);
    Regras(*QRSubDetail1, kRegrasReciboSemRegistro);
    report::Image& oculta = QRSubDetail1->add<report::Image>("imgNomeBanco3");
    // The top of 721 lies far below the band's height of 388, and the image is disabled as well,
    // so it takes no room in the visible layout.
    oculta.setBounds(25, 721, 108, 27);
    oculta.setEnabled(false);

    // Two logos a part: the bank-399 logo at its size and the bank-356 logo.
    report::Band* todas[] = {QRBandComprovanteEntrega, QRSubDetail1, QRFichaRegistro, bandDetalhe};
    // Band i takes table rows 2 * i and 2 * i + 1: for the registration form, i = 2 picks rows 4
    // and 5, imgNomeBanco2 and imgNomeBancoReal2. A logo added to the table without its partner
    // would shift the bands after it.
    for (int i = 0; i < 4; ++i) Construir(*todas[i], std::span(&kLogosSemRegistro[2 * i], 2));
}

}  // namespace banking
