// The order form's group "Situação do Cliente ": the customer's credit
// figures in two columns ("Cliente" for the customer itself, "Rede" for a
// branch whose credit is its head office's), the payment situation of card
// orders, the due dates the payment condition gives, the outside analysis
// logo and the request and refresh buttons; how the group is sized and which
// column shows.
#include "orders/LayoutPedido.h"
#include "orders/U_DigitacaoPedido.h"
#include "orders/U_DigitacaoPedidoDetalhe.h"
#include "platform/db/DataSource.h"
#include "platform/db/Field.h"
#include "platform/db/Query.h"
#include "platform/forms/Button.h"
#include "platform/forms/CheckBox.h"
#include "platform/forms/Containers.h"
#include "platform/forms/DataControls.h"
#include "platform/forms/Image.h"
#include "platform/forms/Label.h"

#include <string>

using layout_pedido::painel;

namespace {

// The columns fit closely: a customer figure starts at 124 and is 94 wide, so it ends at 218, two
// pixels before the network column at 220, which ends at 314 inside the panel's 318. A change to
// one of these numbers has to be checked against the others.
constexpr int kAlturaLinha = 12;
constexpr int kColunaCliente = 124;
constexpr int kColunaRede = 220;
constexpr int kLarguraValor = 94;

// Makes a bound text one column wide. The owner component frees it, so callers keep the pointer
// but do not delete it; those needing both columns set the bounds again afterwards.
forms::DBText* valor(forms::Component* owner, forms::Control* pai, const std::string& nome, db::DataSource* fonte,
                     const char* campo, int x, int y) {
    auto* t = new forms::DBText(owner, pai, nome);
    t->setDataSource(fonte);
    t->setDataField(campo);
    t->setBounds(x, y, kLarguraValor, kAlturaLinha);
    t->setBold(true);
    t->setFontSize(8);
    return t;
}

forms::Label* rotulo(forms::Component* owner, forms::Control* pai, const std::string& nome, const char* texto, int x,
                     int y, int largura) {
    auto* l = new forms::Label(owner, pai, nome, texto);
    l->setBounds(x, y, largura, kAlturaLinha);
    l->setFontSize(8);
    return l;
}

}  // namespace

// Panel_Direita must already exist. Inside pnlSituacao the headings stand at 0 and eight rows of
// 12 pixels start at 14, so the last one ends at 110, within the panel's height of 116; a ninth
// row would need a taller panel, here and in AjustaPainelSituacaoCliente.
void TF_DigitacaoPedidoDetalhe::montaPainelCredito() {
    db::DataSource* credito = DsQ_Credito_Cliente.get();
    gbSituacaoCliente = new forms::GroupBox(this, Panel_Direita, "gbSituacaoCliente", "Situação do Cliente ");
    gbSituacaoCliente->setBounds(4, 2, 322, 168);
    pnlSituacao = painel(this, gbSituacaoCliente, "pnlSituacao", 2, 16, 318, 116);
    rotulo(this, pnlSituacao, "lblColunaCliente", "Cliente", kColunaCliente, 0, kLarguraValor)->setBold(true);
    rotulo(this, pnlSituacao, "lblColunaRede", "Rede", kColunaRede, 0, kLarguraValor)->setBold(true);
    // Row by row: caption, the customer's figure and the network's.
    struct Linha {
        const char* rotulo;
        const char* nomeRotulo;
        const char* campoCliente;
        const char* campoRede;
        const char* nomeCliente;
        const char* nomeRede;
        // These are the addresses of the form's own members, so that the loop can store each new
        // control where ExibeLimitesRede later finds it.
        forms::DBText** cliente;
        forms::DBText** rede;
    };
    // Both columns read the same credit record, and five of the six rows read the very same field
    // twice. Only the order limit has a separate field for the network. Which heading a figure
    // belongs under is therefore settled by visibility, in ExibeLimitesRede, and not by the data.
    const Linha linhas[] = {
        {"Limite Crédito", "lblLimiteCredito", "VALOR_CREDITO_TOTAL", "VALOR_CREDITO_TOTAL", "dbLimiteCreditoC",
         "dbLimiteCreditoR", &dbLimiteCreditoC, &dbLimiteCreditoR},
        {"Tolerância Categ.", "lblTolLimiteCredito", "VALOR_TOLERANCIA_CTG", "VALOR_TOLERANCIA_CTG",
         "dbTolLimiteCreditoC", "dbTolLimiteCreditoR", &dbTolLimiteCreditoC, &dbTolLimiteCreditoR},
        {"Débito", "lblDebito", "VALOR_DEBITO_FINANCEIRO", "VALOR_DEBITO_FINANCEIRO", "dbDebitoC", "dbDebitoR",
         &dbDebitoC, &dbDebitoR},
        {"Pedidos Pendentes", "lblPedPendente", "VALOR_DEBITO_PED_EXIBICAO", "VALOR_DEBITO_PED_EXIBICAO",
         "dbPedPendenteC", "dbPedPendenteR", &dbPedPendenteC, &dbPedPendenteR},
        {"Saldo", "lblSaldo", "VALOR_DISPONIVEL_EXIBICAO", "VALOR_DISPONIVEL_EXIBICAO", "dbSaldoC", "dbSaldoR",
         &dbSaldoC, &dbSaldoR},
        {"Limite p/ Pedido", "Label20", "VALOR_LIMITE_PEDIDO", "VALOR_LIMITE_PEDIDO_REDE", "dbLimitePedidoC",
         "dbLimitePedidoR", &dbLimitePedidoC, &dbLimitePedidoR},
    };
    int y = 14;
    for (const Linha& l : linhas) {
        forms::Label* r = rotulo(this, pnlSituacao, l.nomeRotulo, l.rotulo, 6, y, kColunaCliente - 8);
        *l.cliente = valor(this, pnlSituacao, l.nomeCliente, credito, l.campoCliente, kColunaCliente, y);
        *l.rede = valor(this, pnlSituacao, l.nomeRede, credito, l.campoRede, kColunaRede, y);
        // The row is recognised by the member it fills, not by its position, so the table can be
        // reordered without losing this one caption that the form keeps.
        if (l.cliente == &dbLimitePedidoC) Label20 = r;
        y += kAlturaLinha;
    }
    // The customer's credit situation, and the least instalment value the
    // order's payment species takes.
    rotulo(this, pnlSituacao, "lblSituacao", "Situação", 6, y, kColunaCliente - 8);
    dbSituacaoCliente = valor(this, pnlSituacao, "dbSituacaoCliente", credito, "DESCRICAO_SITUACAO", kColunaCliente, y);
    // This text is a description and not a figure, so it takes the width of two columns: 124 + 188
    // = 312, still inside the panel.
    dbSituacaoCliente->setBounds(kColunaCliente, y, 2 * kLarguraValor, kAlturaLinha);
    y += kAlturaLinha;
    rotulo(this, pnlSituacao, "lblMinimoParcela", "Mínimo Parcela", 6, y, kColunaCliente - 8);
    // Unlike the figures above, this one comes from the order's main table and not from the credit
    // record.
    dbValorMinParcela = valor(this, pnlSituacao, "dbValorMinParcela", lista_.DS_MainTable.get(),
                              "DESCR_VALOR_MIN_PARCELA", kColunaCliente, y);
    dbValorMinParcela->setBounds(kColunaCliente, y, 2 * kLarguraValor, kAlturaLinha);
    // The outside credit analysis shows its logo in place of the network column.
    pnlLogoAnalise = painel(this, pnlSituacao, "pnlLogoAnalise", kColunaRede, 14, kLarguraValor, 72);
    // The logo panel covers 14 to 86, exactly the six rows of figures, and leaves the two wide
    // rows below it free.
    pnlLogoAnalise->setVisible(false);
    imgFoto = new forms::Image(this, pnlLogoAnalise, "imgFoto");
    imgFoto->setBounds(0, 0, kLarguraValor, 72);
    imgFoto->setStretch(true);

    // The due dates on one line, the credit-request button below them: the
    // panel loses the button's height when the button is hidden.
    pnlVencimentos = painel(this, gbSituacaoCliente, "pnlVencimentos", 2, 132, 318, 35);
    forms::Label* vencimentos = rotulo(this, pnlVencimentos, "lblVencimentos", "Vencimentos:", 6, 0, 76);
    vencimentos->setFontSize(8);
    dbVencimentos = new forms::DBText(this, pnlVencimentos, "dbVencimentos");
    dbVencimentos->setDataSource(credito);
    dbVencimentos->setDataField("VENCIMENTOS");
    dbVencimentos->setBounds(84, 0, 232, 13);
    dbVencimentos->setFontSize(8);
    B_SolicitaCredito = new forms::Button(this, pnlVencimentos, "B_SolicitaCredito", "Solicitar &Crédito");
    // The line of due dates takes 13 pixels and the button 22, which together make the panel's 35.
    // AjustaPainelSituacaoCliente takes the button's height off that same 35, so the three numbers
    // must change together.
    B_SolicitaCredito->setBounds(4, 13, 114, 22);
    // The refresh from the head office and its note, at the foot of the group.
    btnAtualizaLimiteCredito = new forms::Button(this, gbSituacaoCliente, "btnAtualizaLimiteCredito", "Atualizar");
    // This place is provisional: 138 lies over the due dates panel, which runs from 132 to 167.
    // The button and its note start hidden, and AjustaPainelSituacaoCliente moves them below that
    // panel.
    btnAtualizaLimiteCredito->setBounds(6, 138, 80, 24);
    btnAtualizaLimiteCredito->setHint("Atualizar Situação do Cliente");
    btnAtualizaLimiteCredito->setVisible(false);
    dbObsAtualizacaoLimiteCredito =
        valor(this, gbSituacaoCliente, "dbObsAtualizacaoLimiteCredito", credito, "OBS_ATUALIZACAO", 92, 142);
    dbObsAtualizacaoLimiteCredito->setBounds(92, 142, 224, kAlturaLinha);
    dbObsAtualizacaoLimiteCredito->setVisible(false);
}

// Stacks the parts of the group again from what is visible at the moment of the call, so it has to
// run after the visibility of the request button and of the two panels has been decided.
void TF_DigitacaoPedidoDetalhe::AjustaPainelSituacaoCliente() {
    // The height is worked out from the fixed 35 and not from the current height, so repeated
    // calls do not shrink the panel further: 35 with the button, 35 - 22 = 13 without it.
    pnlVencimentos->setBounds(pnlVencimentos->left(), pnlVencimentos->top(), pnlVencimentos->width(),
                              B_SolicitaCredito->visible() ? 35 : 35 - B_SolicitaCredito->height());
    pnlSituacao->setBounds(pnlSituacao->left(), pnlSituacao->top(), pnlSituacao->width(), 116);
    // A hidden panel counts as zero height, which lets the controls below it move up.
    const int pagamento = pnlSituacaoPagamento->visible() ? pnlSituacaoPagamento->height() : 0;
    const int vencimentos = pnlVencimentos->visible() ? pnlVencimentos->height() : 0;
    // The 168 is made of 16 above the figures, 116 for them, a gap of 6, 24 for the refresh button
    // and 6 below it. With due dates of 35 and no payment panel the group is 203 high and the
    // button runs from 173 to 197. The button's room is kept even while it is hidden.
    const int altura = 168 + pagamento + vencimentos;
    gbSituacaoCliente->setBounds(gbSituacaoCliente->left(), gbSituacaoCliente->top(), gbSituacaoCliente->width(),
                                 altura);
    // Below the figures: the payment situation, the due dates, then the buttons.
    int y = pnlSituacao->top() + pnlSituacao->height();
    pnlSituacaoPagamento->setBounds(pnlSituacaoPagamento->left(), y, pnlSituacaoPagamento->width(),
                                    pnlSituacaoPagamento->height());
    y += pagamento;
    pnlVencimentos->setBounds(pnlVencimentos->left(), y, pnlVencimentos->width(), pnlVencimentos->height());
    const int rodape = y + vencimentos + 6;
    btnAtualizaLimiteCredito->setBounds(btnAtualizaLimiteCredito->left(), rodape, btnAtualizaLimiteCredito->width(),
                                        btnAtualizaLimiteCredito->height());
    // The note keeps the offset it was built with, four pixels below the top of the button (142
    // against 138).
    dbObsAtualizacaoLimiteCredito->setBounds(dbObsAtualizacaoLimiteCredito->left(), rodape + 4,
                                             dbObsAtualizacaoLimiteCredito->width(),
                                             dbObsAtualizacaoLimiteCredito->height());
    // The next group hangs directly under this one, so it has to follow each change of height.
    gbConsultaSefaz->setBounds(gbConsultaSefaz->left(), gbSituacaoCliente->top() + altura, gbConsultaSefaz->width(),
                               gbConsultaSefaz->height());
}

void TF_DigitacaoPedidoDetalhe::ExibeLimitesRede() {
    db::Query& cliente = *Q_Cliente;
    const bool linha = cliente.active() && !cliente.isEmpty();
    // A customer counts as a branch under its head office's credit when it has a head office and
    // is not marked to ignore that limit. With no customer loaded the answer is no, and the short
    // circuit keeps the fields from being read.
    const bool rede = linha && !cliente.fieldByName("CGC_MATRIZ").isNull() &&
                      cliente.fieldByName("IGNORAR_LIMITE_CREDITO_MATRIZ").asFloat() != 1;
    for (forms::DBText* t :
         {dbLimitePedidoR, dbLimiteCreditoR, dbTolLimiteCreditoR, dbDebitoR, dbSaldoR, dbPedPendenteR})
        t->setVisible(rede);
    for (forms::DBText* t : {dbLimiteCreditoC, dbTolLimiteCreditoC, dbSaldoC, dbLimitePedidoC, dbPedPendenteC})
        t->setVisible(!rede);
    // Distribution over the network makes sense only for such a branch, and the box is open only
    // while the order has no origin order. In the other case the mark is also cleared, so that a
    // choice made for a previous customer does not stay behind.
    if (rede) {
        ckbDistribuicaoRede->setEnabled(MainTable->fieldByName("SEQUENCIAL_PEDIDO_ORIGEM").isNull());
    } else {
        ckbDistribuicaoRede->setChecked(false);
        ckbDistribuicaoRede->setEnabled(false);
    }
}
