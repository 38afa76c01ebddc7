/*
 * Lets the user cut a quantity from the current item of the order form's item query, giving a
 * justification. The constructor binds the texts to that form's data source and sends button, menu
 * item and keys to one handler. FormShow sets masks and decimals for the item's unit; the handler
 * then validates the input, passes it to orders::cortes::CortaItem, which writes and commits, and
 * closes the dialog. The item is read through a reference to the order form, so that form must
 * outlive this one, and the query's current row decides what is cut.
 */
#include "orders/U_DigitacaoPedidoCorteProduto.h"

#include "framework/NumEdit.h"
#include "framework/ToolBarStrip.h"
#include "orders/PedidoValidacao.h"
#include "orders/U_DigitacaoPedidoCortes.h"
#include "orders/U_DigitacaoPedidoDetalhe.h"
#include "platform/db/Convert.h"
#include "platform/db/Field.h"
#include "platform/db/Query.h"
#include "platform/forms/Button.h"
#include "platform/forms/Containers.h"
#include "platform/forms/DataControls.h"
#include "platform/forms/DialogService.h"
#include "platform/forms/Keys.h"
#include "platform/forms/Label.h"
#include "platform/forms/Memo.h"
#include "platform/forms/Menu.h"
#include "platform/grid/DisplayFormat.h"

using orders::validacao::numero;
using orders::validacao::texto;

TF_DigitacaoPedidoCorteProduto::TF_DigitacaoPedidoCorteProduto(forms::Component* owner,
                                                               TF_DigitacaoPedidoDetalhe& pedido, std::string name)
    : TF_Single_Form5(owner, std::move(name)),
      pedido_(pedido) {
    setCaption("Cortar Produto do Pedido");
    setBorderStyle(forms::BorderStyle::single);
    setBounds(0, 0, 560, 330);
    btnCortarProduto = toolBarButton(*this, ToolBar1, "btnCortarProduto", "&Cortar Produto", 110, ToolBar1->height());
    auto* item = new forms::MenuItem(this, PopupMenu3, "CortarProduto1", "&Cortar Produto");
    item->onClick = [this](forms::Component* s) { btnCortarProdutoClick(s); };

    db::DataSource* fonte = pedido.DSQ_Item_Pedido.get();
    auto rotulo = [this](const char* nome, const char* caption, int x, int y, int w) {
        auto* l = new forms::Label(this, this, nome, caption);
        l->setBounds(x, y, w, 16);
    };
    // Returns the text control because the figures among them get their captions again in
    // FormShow.
    auto campo = [&](const char* nome, const char* dado, int x, int y, int w) {
        auto* t = new forms::DBText(this, this, nome);
        t->setDataSource(fonte);
        t->setDataField(dado);
        t->setBounds(x, y, w, 18);
        t->setBold(true);
        return t;
    };
    rotulo("lblProduto", "Produto", 12, 64, 120);
    dbtCodigoProduto = campo("dbtCodigoProduto", "CODIGO_PRODUTO", 12, 82, 80);
    dbtNomeProduto = campo("dbtNomeProduto", "NOME", 96, 82, 440);
    rotulo("lblQuantidade", "Quantidade", 12, 108, 120);
    dbtQuantidade = campo("dbtQuantidade", "QUANTIDADE", 12, 126, 120);
    rotulo("lblValorUnitario", "Valor Unitário", 140, 108, 120);
    dbtValorUnitario = campo("dbtValorUnitario", "VALOR_UNITARIO", 140, 126, 120);
    rotulo("lblQuantidadeOriginal", "Quantidade Original", 268, 108, 130);
    dbtQuantidadeOriginal = campo("dbtQuantidadeOriginal", "QUANTIDADE_ORIGINAL", 268, 126, 120);
    rotulo("lblQuantidadeCortada", "Quantidade Já Cortada", 406, 108, 140);
    dbtQuantidadeCortada = campo("dbtQuantidadeCortada", "QUANTIDADE_CORTE", 406, 126, 80);
    dbtUnidade = campo("dbtUnidade", "DESC_UNIDADE", 488, 126, 64);
    rotulo("lblQtdeCortar", "Quantidade à Cortar", 12, 154, 140);
    nedtQtdeCortar = new TNumEdit(this, this, "nedtQtdeCortar");
    nedtQtdeCortar->setBounds(12, 172, 140, 22);
    rotulo("lblJustificativa", "Justificativa", 12, 200, 140);
    mmJustificativa = new forms::Memo(this, this, "mmJustificativa");
    mmJustificativa->setBounds(12, 218, 536, 70);
    // Limits what can be typed to 100 characters; the cut handler does no length check of its own.
    mmJustificativa->setMaxLength(100);

    onShow = [this](forms::Component* s) { FormShow(s); };
    // Key preview lets the form see keys typed into its controls. FormKeyUp is attached to key
    // down, so despite its name it runs while the key is pressed.
    setKeyPreview(true);
    onKeyDown = [this](forms::Component* s, forms::Key& k, forms::ShiftState sh) { FormKeyUp(s, k, sh); };
    btnCortarProduto->onClick = [this](forms::Component* s) { btnCortarProdutoClick(s); };
}

void TF_DigitacaoPedidoCorteProduto::FormShow(forms::Component* sender) {
    TF_Single_Form5::FormShow(sender);
    db::Query& itens = *pedido_.Q_Item_Pedido;
    // Both "KG" and "P" count as weight and get three decimals; other units are shown as whole
    // numbers.
    const bool peso = texto(itens, "TIPO_UNIDADE_MEDIDA") == "KG" || texto(itens, "TIPO_UNIDADE_MEDIDA") == "P";
    for (const char* c : {"QUANTIDADE", "QUANTIDADE_ORIGINAL", "QUANTIDADE_CORTE"})
        if (db::Field* f = itens.findField(c)) {
            // These fields belong to the order form's query, so the masks also apply there and
            // remain after this dialog closes.
            f->setEditMask(peso ? "###,##0.000" : "###,##0");
            f->setDisplayFormat(peso ? "###,##0.000" : "###,##0");
        }
    // The texts show the item's figures with the masks of its unit.
    auto mostra = [&](forms::DBText* t, const char* campo, const char* mascara) {
        // A missing field or a null value leaves the caption as it was.
        if (db::Field* f = itens.findField(campo); f && !f->isNull())
            t->setCaption(grid::formatNumber(f->asFloat(), mascara));
    };
    const char* mascara = peso ? "###,##0.000" : "###,##0";
    mostra(dbtQuantidade, "QUANTIDADE", mascara);
    mostra(dbtQuantidadeOriginal, "QUANTIDADE_ORIGINAL", mascara);
    mostra(dbtQuantidadeCortada, "QUANTIDADE_CORTE", mascara);
    mostra(dbtValorUnitario, "VALOR_UNITARIO", "###,##0.0000");
    nedtQtdeCortar->SetDecimals(peso ? 3 : 0);
    // Clears the quantity left from an earlier showing, so an old figure is not cut from another
    // item by accident.
    nedtQtdeCortar->setText("");
}

// Checks quantity, justification and remaining amount in that order. Each refusal returns with the
// dialog still open and nothing written.
void TF_DigitacaoPedidoCorteProduto::btnCortarProdutoClick(forms::Component*) {
    // The menu item and the keys call this handler without going through the button, so its
    // disabled state has to be honoured here.
    if (!btnCortarProduto->enabled()) return;
    const double quantidade = nedtQtdeCortar->Value();
    if (quantidade <= 0) {
        forms::messageDlg("A quantidade à cortar deve ser maior que zero!", forms::MsgKind::information,
                          {forms::MsgButton::ok});
        return;
    }
    // Blanks alone do not count as a justification, though the text is later saved as typed,
    // without trimming.
    if (db::trimmed(mmJustificativa->text()).empty()) {
        forms::messageDlg("A Justificativa deve ser preenchida!", forms::MsgKind::information, {forms::MsgButton::ok});
        if (mmJustificativa->canFocus()) mmJustificativa->setFocus();
        return;
    }
    db::Query& itens = *pedido_.Q_Item_Pedido;
    // Earlier cuts reduce what may still be cut: with an original quantity of 10 and 4 already
    // cut, 6 passes and 7 is refused.
    if (quantidade > numero(itens, "QUANTIDADE_ORIGINAL") - numero(itens, "QUANTIDADE_CORTE")) {
        forms::messageDlg(
            "Operação não permitida! A Quantidade de Corte não pode ser maior que a Quantidade Original"
            " do item do pedido!",
            forms::MsgKind::warning, {forms::MsgButton::ok});
        return;
    }
    // Writes and commits at once. If it throws, close is skipped and the dialog stays open with
    // the input.
    orders::cortes::CortaItem(numero(itens, "SEQUENCIAL_ITEM_PEDIDO"), quantidade, mmJustificativa->text());
    close();
}

// Enter or Tab in any control cuts once both fields are filled, including Enter inside the
// justification. While either is missing, the keys do nothing here, so Tab can move from the
// quantity to the justification. The handler repeats the checks and adds the limit.
void TF_DigitacaoPedidoCorteProduto::FormKeyUp(forms::Component*, forms::Key& key, forms::ShiftState) {
    if ((key == forms::keys::enter || key == forms::keys::tab) && nedtQtdeCortar->Value() > 0 &&
        !db::trimmed(mmJustificativa->text()).empty())
        btnCortarProdutoClick(btnCortarProduto);
}
