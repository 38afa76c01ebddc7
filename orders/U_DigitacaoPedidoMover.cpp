/*
 * Moves an order to another company after the user picks the target and confirms. Showing the form
 * fills the labels from the current row of the order list's MainTable and loads the companies the
 * user may choose, without the order's own. Confirming reads that same row again and hands the
 * order and target to a database procedure, so the list must stay on the order while the form is
 * open.
 */
#include "orders/U_DigitacaoPedidoMover.h"

#include "dbutil/U_Global_Library.h"
#include "framework/ToolBarStrip.h"
#include "orders/U_DigitacaoPedido.h"
#include "platform/db/Convert.h"
#include "platform/db/Field.h"
#include "platform/forms/Button.h"
#include "platform/forms/Containers.h"
#include "platform/forms/DBLookupComboBox.h"
#include "platform/forms/DialogService.h"
#include "platform/forms/Label.h"

#include <QLocale>
#include <QString>

TF_DigitacaoPedidoMover* F_DigitacaoPedidoMover = nullptr;

namespace {

// A missing field and a null one both give empty text, so captions can be joined without further
// tests.
std::string texto(db::Dataset& d, const char* campo) {
    db::Field* f = d.findField(campo);
    return !f || f->isNull() ? std::string() : f->asString();
}

// Writes up to 15 significant digits without trailing zeros, so company 3 appears as "3" and not
// "3.000000".
std::string numero(double v) { return QString::number(v, 'g', 15).toStdString(); }

}  // namespace

TF_DigitacaoPedidoMover::TF_DigitacaoPedidoMover(forms::Component* owner, std::string name)
    : TF_Single_Form5(owner, std::move(name)) {
    setCaption("Mover Pedido");
    setBorderStyle(forms::BorderStyle::single);
    setBounds(0, 0, 520, 300);

    B_Confirmar = toolBarButton(*this, ToolBar1, "B_Confirmar", "&Confirmar", 70, ToolBar1->height());
    B_Confirmar->setHint("Mover o pedido para a Empresa Destino");

    gbPedidoOrigem = new forms::GroupBox(this, this, "gbPedidoOrigem");
    gbPedidoOrigem->setCaption(" Pedido Origem ");
    gbPedidoOrigem->setBounds(8, 64, 504, 164);
    // Holds the address of the label member, so the loop below can create the label and store it
    // there.
    struct Linha {
        forms::Label** valor;
        const char* nome;
        const char* caption;
    };
    const Linha linhas[] = {
        {&lblEmpresa, "lblEmpresa", "Empresa:"},       {&lblPedido, "lblPedido", "Pedido:"},
        {&lblAgente, "lblAgente", "Agente:"},          {&lblCliente, "lblCliente", "Cliente:"},
        {&lblCategoria, "lblCategoria", "Categoria:"}, {&lblValorTotal, "lblValorTotal", "Valor Total:"},
    };
    // Rows are 22 apart: the sixth starts at 132 and ends at 148, inside the box height of 164. A
    // seventh would end at 170, so the box would have to grow.
    int y = 22;
    for (const Linha& l : linhas) {
        auto* titulo = new forms::Label(this, gbPedidoOrigem, std::string(l.nome) + "Titulo", l.caption);
        titulo->setBounds(12, y, 80, 16);
        *l.valor = new forms::Label(this, gbPedidoOrigem, l.nome, "");
        (*l.valor)->setBounds(96, y, 396, 16);
        y += 22;
    }
    lblEmpresaDestino = new forms::Label(this, this, "lblEmpresaDestino", "Empresa Destino");
    lblEmpresaDestino->setBounds(12, 242, 110, 16);
    ComboEmpresa = new forms::DBLookupComboBox(this, this, "ComboEmpresa");
    ComboEmpresa->setBounds(124, 238, 388, 24);
    ComboEmpresa->setListSource(&DS_Empresa);
    ComboEmpresa->setKeyField("CODIGO_EMPRESA");
    ComboEmpresa->setListField("DESCRICAO");

    Q_Empresa.setDatabaseName("Data_Base");
    // The name starts with a two-digit code, such as "(03) ", and sorting by column 2 therefore
    // follows the code. TRIM removes the blank TO_CHAR leaves for the sign; the '09' mask has room
    // for codes up to 99.
    Q_Empresa.sql().setText(
        "SELECT E.CODIGO_EMPRESA, '(' || TRIM(TO_CHAR(E.CODIGO_EMPRESA, '09')) || ') ' || E.RAZAO_SOCIAL DESCRICAO\n"
        "  FROM ORVEX_FIS.EMPRESA E\n"
        " WHERE E.CODIGO_EMPRESA IN (SELECT CODIGO_EMPRESA FROM ORVEX.EMPRESAS_PERMITIDAS)\n"
        "   AND E.CODIGO_EMPRESA <> :CODIGO_EMPRESA_ORIGEM\n"
        " ORDER BY 2");

    onShow = [this](forms::Component* sender) { FormShow(sender); };
    B_Confirmar->onClick = [this](forms::Component* sender) { B_ConfirmarClick(sender); };
}

// The combo must drop its list source before the members are destroyed. The global pointer is
// cleared only if it refers to this very form.
TF_DigitacaoPedidoMover::~TF_DigitacaoPedidoMover() {
    ComboEmpresa->setListSource(nullptr);
    if (F_DigitacaoPedidoMover == this) F_DigitacaoPedidoMover = nullptr;
}

// Prefers the list that owns this form and falls back to the global one. Callers use the result
// without a null test, so one of the two must exist.
TF_DigitacaoPedido* TF_DigitacaoPedidoMover::lista() const {
    if (auto* l = dynamic_cast<TF_DigitacaoPedido*>(owner())) return l;
    return F_DigitacaoPedido;
}

// The source company is set as a parameter before opening, so it can't be offered as target. The
// first company is preselected; with none available the key becomes 0, which B_ConfirmarClick
// refuses.
void TF_DigitacaoPedidoMover::FormShow(forms::Component* sender) {
    TF_Single_Form5::FormShow(sender);
    PreencheDadosPedidoOrigem();
    Q_Empresa.close();
    Q_Empresa.paramByName("CODIGO_EMPRESA_ORIGEM")
        .setAsFloat(lista()->MainTable->fieldByName("CODIGO_EMPRESA").asFloat());
    Q_Empresa.open();
    ComboEmpresa->setKeyValue(Q_Empresa.isEmpty() ? db::Value(0.0) : Q_Empresa.fieldByName("CODIGO_EMPRESA").value());
}

void TF_DigitacaoPedidoMover::PreencheDadosPedidoOrigem() {
    db::Query& p = *lista()->MainTable;
    const std::string empresa = texto(p, "CODIGO_EMPRESA");
    // The company name is looked up by code; if none is found, the caption keeps the code and the
    // dash.
    const db::Value razao = RetornaCampo("ORVEX_FIS.EMPRESA", "RAZAO_SOCIAL", "CODIGO_EMPRESA", "", empresa);
    lblEmpresa->setCaption(empresa + " - " + (db::isNull(razao) ? std::string() : db::toText(razao)));
    lblPedido->setCaption(texto(p, "NUMERO_PEDIDO"));
    lblAgente->setCaption(texto(p, "CODIGO_ENTIDADE_REPRESENTANTE") + " - " + texto(p, "NOME_FANTASIA_REPRESENTANTE"));
    // An order typed without the customer's entity code shows the customer's own code.
    const std::string cliente = texto(p, "CODIGO_ENTIDADE_CLIENTE");
    lblCliente->setCaption((cliente.empty() ? texto(p, "CODIGO_CLIENTE") : cliente) + " - " +
                           texto(p, "NOME_FANTAZIA"));
    lblCategoria->setCaption(texto(p, "SEQUENCIAL_CATEGORIA_PEDIDO") + " - " + texto(p, "DESCRICAO_CATEGORIA"));
    // Formatted with Brazilian separators, so 1234.5 shows as 1.234,50; a missing or null total
    // leaves the label empty.
    db::Field* total = p.findField("VALOR_TOTAL_GRID");
    lblValorTotal->setCaption(
        !total || total->isNull()
            ? std::string()
            : QLocale(QLocale::Portuguese, QLocale::Brazil).toString(total->asFloat(), 'f', 2).toStdString());
}

// Null and 0 both mean that no target was chosen, and the form stays open. Any answer but yes also
// leaves it open with nothing changed.
void TF_DigitacaoPedidoMover::B_ConfirmarClick(forms::Component*) {
    const db::Value destino = ComboEmpresa->keyValue();
    if (db::isNull(destino) || db::toFloat(destino, "CODIGO_EMPRESA") == 0) {
        forms::messageDlg("Atenção! Informe a Empresa Destino.", forms::MsgKind::warning, {forms::MsgButton::ok});
        return;
    }
    db::Query& p = *lista()->MainTable;
    const double empresaDestino = db::toFloat(destino, "CODIGO_EMPRESA");
    if (forms::messageDlg("O Pedido " + texto(p, "NUMERO_PEDIDO") + " será cancelado na Empresa " +
                              texto(p, "CODIGO_EMPRESA") + " e será movido para a Empresa " + numero(empresaDestino) +
                              ". Confirma a operação?",
                          forms::MsgKind::confirmation, {forms::MsgButton::yes, forms::MsgButton::no}) != forms::mrYes)
        return;
    // The call and its COMMIT form one PL/SQL block, so an exception raised by the procedure skips
    // the COMMIT.
    db::Query q("Q_Mover");
    q.setDatabaseName("Data_Base");
    q.sql().add(" BEGIN ");
    q.sql().add("   ORVEX_VEN.PKG_PEDIDO.MOVER_PEDIDO_EMPRESA(:SEQUENCIAL_PEDIDO_ORIGEM, :CODIGO_EMPRESA_DESTINO); ");
    q.sql().add("   COMMIT;  ");
    q.sql().add(" END;       ");
    q.paramByName("SEQUENCIAL_PEDIDO_ORIGEM").setAsFloat(p.fieldByName("SEQUENCIAL_PEDIDO").asFloat());
    q.paramByName("CODIGO_EMPRESA_DESTINO").setAsFloat(empresaDestino);
    q.execSQL();
    close();
}
