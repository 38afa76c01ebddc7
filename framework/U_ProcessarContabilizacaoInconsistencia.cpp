#include "framework/U_ProcessarContabilizacaoInconsistencia.h"

#include "dbutil/U_Global_Library.h"
#include "framework/Pictures.h"
#include "platform/db/Convert.h"
#include "platform/forms/Button.h"
#include "platform/forms/Containers.h"
#include "platform/grid/DisplayFormat.h"
#include "platform/grid/TableView.h"

#include <stdexcept>

TF_ProcessarContabilizacaoInconsistencia::TF_ProcessarContabilizacaoInconsistencia(forms::Component* owner,
                                                                                   std::string name)
    : TF_Single_Form5(owner, std::move(name)) {
    setCaption("Inconsistências Contábeis");
    widget()->resize(900, 460);

    Q_Inconsistencia.setDatabaseName("Data_Base");
    Q_Inconsistencia.sql().add("select i.*, substr(i.descricao_erro, 1, 250) descricao");
    Q_Inconsistencia.sql().add("  from orvex_fis.inconsistencia_contabilizacao i");
    Q_Inconsistencia.sql().add(" order by i.data, i.especie");

    B_Imprime = new forms::SpeedButton(this, ToolBar1, "B_Imprime", "&Imprime");
    B_Imprime->setHint("Imprimir o relatório");
    B_Imprime->setGlyph(printerGlyph(20));
    B_Imprime->setGlyphLayout(forms::GlyphLayout::top);
    B_Imprime->setBounds(0, 0, 70, ToolBar1->height());
    B_Imprime->setAlign(forms::Align::left);

    cxGrid1DBTableView1 = new grid::TableView(this, this, "cxGrid1DBTableView1");
    cxGrid1DBTableView1->setAlign(forms::Align::client);
    cxGrid1DBTableView1->setReadOnly(true);
    cxGrid1DBTableView1->setDataSource(&DS_Inconsistencia);
    const auto column = [this](const char* field, const char* caption, int width) {
        grid::GridColumn& c = cxGrid1DBTableView1->createColumn(std::string("cxGrid1DBTableView1") + field, field);
        c.setCaption(caption);
        c.setWidth(width);
        return &c;
    };
    cxGrid1DBTableView1CODIGO_EMPRESA = column("CODIGO_EMPRESA", "Empresa", 80);
    cxGrid1DBTableView1DATA = column("DATA", "Data", 80);
    cxGrid1DBTableView1CHAVE = column("CHAVE", "Chave", 120);
    cxGrid1DBTableView1ESPECIE = column("ESPECIE", "Espécie", 70);
    cxGrid1DBTableView1DOCUMENTO = column("DOCUMENTO", "Documento", 100);
    cxGrid1DBTableView1DESCRICAO = column("DESCRICAO", "Descrição", 420);
    grid::FooterItem total;
    total.kind = grid::SummaryKind::count;
    total.column = cxGrid1DBTableView1CODIGO_EMPRESA;
    total.fieldName = "CODIGO_EMPRESA";
    total.format = "Total:,0";
    cxGrid1DBTableView1->addFooterItem(total);
    cxGrid1DBTableView1->setFooterVisible(true);

    onCreate = [this](forms::Component* sender) { FormCreate(sender); };
    onShow = [this](forms::Component* sender) { FormShow(sender); };
    B_Imprime->onClick = [this](forms::Component* sender) { B_ImprimeClick(sender); };
}

void TF_ProcessarContabilizacaoInconsistencia::FormCreate(forms::Component* sender) {
    TF_Single_Form5::FormCreate(sender);
    sEmpresaContabil = RetornaNomeEmpresa(db::toFloat(RetornaEmpresaAtual(), "RetornaEmpresaAtual"));
    const std::string hoje = grid::formatDateTime(RetornaDataServidor(), "dd/mm/yyyy");
    sPeriodoContabil = hoje + " a " + hoje;
}

void TF_ProcessarContabilizacaoInconsistencia::FormShow(forms::Component* sender) { TF_Single_Form5::FormShow(sender); }

void TF_ProcessarContabilizacaoInconsistencia::B_ImprimeClick(forms::Component*) {
    throw std::runtime_error("O relatório de inconsistências contábeis ainda não está disponível.");
}
