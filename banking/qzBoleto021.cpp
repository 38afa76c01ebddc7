/*
 * Turns the general slip into the Banestes one while it is constructed. The base is told to leave
 * out its own logos, then each of the four bands swaps its bank-name text for a logo, and three of
 * them also gain an ASBACE key line. Both tables are read by index in step with the band array, so
 * their row order has to follow the band order.
 */
#include "banking/qzBoleto021.h"

namespace banking {

namespace {

const LogoBoleto kLogos021[] = {
    {"imgNomeBancoEntregaBanestes", "021", 2, 3, 136, 32, true},
    {"imgNomeBancoBanestes1", "021", 2, 2, 131, 32, true},
    {"imgNomeBancoBanestes2", "021", 1, 0, 132, 28, true},
    {"imgNomeBancoBanestes3", "021", 4, 5, 128, 26, true},
};

const ComponenteBoleto kChaves[] = {
    {"txtChaveASBACE1", TipoComponente::rotulo, 5, 240, 504, 12, 8, true, 'L', "CHAVE ASBACE"},
    {"txtChaveASBACE2", TipoComponente::rotulo, 5, 236, 504, 12, 8, true, 'L', "CHAVE ASBACE"},
    {"txtChaveASBACE3", TipoComponente::rotulo, 5, 239, 504, 12, 8, true, 'L', "CHAVE ASBACE"},
};

}  // namespace

TBoleto021::TBoleto021() : TBoleto(false) {
    report::Band* partes[] = {QRBandComprovanteEntrega, QRSubDetail1, QRFichaRegistro, bandDetalhe};
    const char* nomes[] = {"txtNomeBancoEntrega", "txtNomeBanco", "txtNomeBanco2", "txtNomeBanco3"};
    const char* memos[] = {"txtInstrucoes", "txtInstrucoes2", "txtInstrucoes3"};
    const int alturasMemo[] = {96, 96, 95};
    for (int i = 0; i < 4; ++i) {
        Remover(nomes[i]);
        Construir(*partes[i], std::span(&kLogos021[i], 1));
    }
    // The delivery receipt gets no key line, so index i works on band i + 1: kChaves[0] and the
    // memo height 96 belong to QRSubDetail1.
    for (int i = 0; i < 3; ++i) {
        Componente(memos[i]).setHeight(alturasMemo[i]);
        Adicionar(*partes[i + 1], kChaves[i]);
    }
    report::Image& vazia = bandDetalhe->add<report::Image>("imgNomebancoFibra2");
    vazia.setBounds(1, 2, 134, 32);
    vazia.setStretch(true);
}

}  // namespace banking
