// The load form's route-monitoring and cargo-tracking tabs: they drive the
// outside services for the load on screen and write each step as a
// coloured line in their progress boxes.
#include "dbutil/U_Global_Library.h"
#include "integrations/U_IntegracaoMonitoramento.h"
#include "integrations/U_IntegracaoSafeTrace.h"
#include "loads/U_Romaneio.h"
#include "loads/U_Romaneio_Detalhe.h"
#include "loads/U_Romaneio_DetalheApoio.h"
#include "platform/core/ScopeGuard.h"
#include "platform/db/Convert.h"
#include "platform/db/Field.h"
#include "platform/forms/Button.h"
#include "platform/forms/Containers.h"
#include "platform/forms/DBLookupComboBox.h"
#include "platform/forms/DataControls.h"
#include "platform/forms/Label.h"
#include "platform/forms/PageControl.h"
#include "platform/forms/RichEdit.h"
#include "platform/forms/Timer.h"

#include <exception>
#include <string>

using namespace romaneio_detalhe;

namespace {

// The choices offered by the save dialog in escolheArquivoXml, which adds "xml" as the default
// extension.
const char* const kFiltroXml =
    "Rich Text Files (*.RTF)|*.RTF|Text Files (*.TXT)|*.TXT|EXtensible Markup Language(*.XML)|*.XML";

// Makes a caption with a read-only data field below it and returns the field. The y given is the
// caption's top; the field starts 16 lower, so the pair takes up 38 in height.
forms::DBEdit* exibe(forms::Component* dono, forms::Control* pai, const char* nome, const char* titulo,
                     db::DataSource* origem, const char* campo, int x, int y, int largura) {
    // The caption's component name is derived from the field's, as in edtProtocoloMoniLabel, so
    // field names must differ within the form.
    auto* l = new forms::Label(dono, pai, std::string(nome) + "Label", titulo);
    l->setBounds(x, y, largura, 16);
    auto* e = new forms::DBEdit(dono, pai, nome);
    e->setBounds(x, y + 16, largura, 22);
    e->setDataSource(origem);
    e->setDataField(campo);
    e->setReadOnly(true);
    e->setTabStop(false);
    e->setColor(clBtnFace);
    return e;
}

// The width is fixed at 110, so callers placing buttons side by side step by 118: 8, 126, 244,
// 362.
forms::Button* botao(forms::Component* dono, forms::Control* pai, const char* nome, const char* titulo, int x, int y) {
    auto* b = new forms::Button(dono, pai, nome, titulo);
    b->setBounds(x, y, 110, 26);
    return b;
}

// Null becomes 0, so a load without a number is passed on as load 0.
double numero(const db::Field& f) { return f.isNull() ? 0.0 : f.asFloat(); }

// The load's tracking state read again.
void reabre(db::Query& safeTrace, double romaneio) {
    // The query is closed first so that opening it runs it again with the new number instead of
    // keeping the old rows.
    safeTrace.close();
    safeTrace.paramByName("SEQUENCIAL_ROMANEIO").setAsFloat(romaneio);
    safeTrace.open();
}

// Only an explicit Yes gives true; any other way of closing the question counts as No.
bool confirma(const std::string& pergunta) {
    return forms::messageDlg(pergunta, forms::MsgKind::confirmation, {forms::MsgButton::yes, forms::MsgButton::no}) ==
           forms::mrYes;
}

}  // namespace

// Builds the controls of both tabs first and connects the handlers last, when every button the
// connections use exists.
void TF_Romaneio_Detalhe::criaIntegracoes() {
    forms::Control* m = tabMonitoramento;
    db::DataSource* ds = DS_Romaneio;
    auto* titulo = new forms::Label(this, m, "lblStatusMoniTitulo", "Status");
    titulo->setBounds(8, 8, 150, 16);
    lblStatusMonitoramento = new forms::Label(this, m, "lblStatusMonitoramento", "");
    lblStatusMonitoramento->setBounds(8, 26, 200, 20);
    lblStatusMonitoramento->setBold(true);
    edtDataEnvioMoni = exibe(this, m, "edtDataEnvioMoni", "Data Envio", ds, "DATA_ENVIO_MONITORAMENTO", 216, 8, 140);
    edtUsuarioEnvioMoni =
        exibe(this, m, "edtUsuarioEnvioMoni", "Usuário Envio", ds, "USUARIO_ENVIO_MONITORAMENTO", 364, 8, 140);
    edtDataCancelamentoMoni =
        exibe(this, m, "edtDataCancelamentoMoni", "Data Cancelamento", ds, "DATA_CANCELAMENTO_MONI", 512, 8, 140);
    edtUsuarioCancelamentoMoni = exibe(this, m, "edtUsuarioCancelamentoMoni", "Usuário Cancelamento", ds,
                                       "USUARIO_CANCELAMENTO_MONI", 660, 8, 150);
    edtProtocoloMoni = exibe(this, m, "edtProtocoloMoni", "Protocolo", ds, "PROTOCOLO_ENVIO_MONI", 8, 52, 120);
    // The helper leaves its fields out of the tab order. The protocol goes back in because it is
    // the one field here that AtualizaBotoesMonitoramento can open for typing.
    edtProtocoloMoni->setTabStop(true);
    gbOperacoesMoni = new forms::GroupBox(this, m, "gbOperacoesMoni", "Operações");
    gbOperacoesMoni->setBounds(8, 98, 364, 58);
    btnEnvia = botao(this, gbOperacoesMoni, "btnEnvia", "Enviar", 8, 22);
    btnMarcarEnviado = botao(this, gbOperacoesMoni, "btnMarcarEnviado", "Marcar Enviado", 126, 22);
    btnCancelar = botao(this, gbOperacoesMoni, "btnCancelar", "Cancelar", 244, 22);
    gbExportarXML = new forms::GroupBox(this, m, "gbExportarXML", "Exportar XML");
    gbExportarXML->setBounds(380, 98, 246, 58);
    btnExportarXMLEnvio = botao(this, gbExportarXML, "btnExportarXMLEnvio", "Envio", 8, 22);
    btnExportarXMLRetorno = botao(this, gbExportarXML, "btnExportarXMLRetorno", "Retorno", 126, 22);
    reMonitoramento = new forms::RichEdit(this, m, "reMonitoramento");
    reMonitoramento->setBounds(8, 164, 868, 240);
    Timer1 = new forms::Timer(this, "Timer1");
    Timer1->setInterval(1000);
    // Starts switched off; the two XML exports of the monitoring tab turn it on and off through
    // the callback they pass.
    Timer1->setEnabled(false);

    forms::Control* t = tabSafeTrace;
    Q_SafeTrace.setDatabaseName("Data_Base");
    // Only the text is set here. The query is opened through reabre, when the tab is entered or
    // after one of its operations.
    Q_SafeTrace.sql().setText(safetrace::SqlQSafeTrace);
    edtSituacaoSafeTrace =
        exibe(this, t, "edtSituacaoSafeTrace", "Situação", &DS_SafeTrace, "DESCRICAO_SITUACAO", 8, 8, 120);
    edtDataGeracaoSafeTrace =
        exibe(this, t, "edtDataGeracaoSafeTrace", "Data geração XML", &DS_SafeTrace, "DATA_GERACAO", 136, 8, 150);
    edtUsuarioGeracaoSafeTrace = exibe(this, t, "edtUsuarioGeracaoSafeTrace", "Usuário geração XML", &DS_SafeTrace,
                                       "USUARIO_GERACAO", 294, 8, 150);
    edtDataEnvioSafeTrace =
        exibe(this, t, "edtDataEnvioSafeTrace", "Data envio XML", &DS_SafeTrace, "DATA_ENVIO", 452, 8, 150);
    edtUsuarioEnvioSafeTrace =
        exibe(this, t, "edtUsuarioEnvioSafeTrace", "Usuário envio XML", &DS_SafeTrace, "USUARIO_ENVIO", 610, 8, 150);
    gbOperacoesSafeTrace = new forms::GroupBox(this, t, "gbOperacoesSafeTrace", "Operações");
    gbOperacoesSafeTrace->setBounds(8, 54, 482, 58);
    btnRegrarXMLSafeTrace = botao(this, gbOperacoesSafeTrace, "btnRegrarXMLSafeTrace", "Regerar XML", 8, 22);
    btnEnviarXMLSafeTrace = botao(this, gbOperacoesSafeTrace, "btnEnviarXMLSafeTrace", "Enviar XML", 126, 22);
    btnExportarXMLSafeTrace = botao(this, gbOperacoesSafeTrace, "btnExportarXMLSafeTrace", "Exportar XML", 244, 22);
    btnMarcarEnviadoSafeTrace =
        botao(this, gbOperacoesSafeTrace, "btnMarcarEnviadoSafeTrace", "Marcar Enviado", 362, 22);
    reSafeTrace = new forms::RichEdit(this, t, "reSafeTrace");
    reSafeTrace->setBounds(8, 120, 868, 284);

    // Takes the handler as a member pointer, so each button needs a single line below; the stored
    // closure keeps the form's address and the pointer.
    auto clique = [this](forms::Control* c, void (TF_Romaneio_Detalhe::*h)(forms::Component*)) {
        c->onClick = [this, h](forms::Component* s) { (this->*h)(s); };
    };
    clique(btnEnvia, &TF_Romaneio_Detalhe::btnEnviaClick);
    clique(btnMarcarEnviado, &TF_Romaneio_Detalhe::btnMarcarEnviadoClick);
    clique(btnCancelar, &TF_Romaneio_Detalhe::btnCancelarClick);
    clique(btnExportarXMLEnvio, &TF_Romaneio_Detalhe::btnExportarXMLEnvioClick);
    clique(btnExportarXMLRetorno, &TF_Romaneio_Detalhe::btnExportarXMLRetornoClick);
    clique(btnRegrarXMLSafeTrace, &TF_Romaneio_Detalhe::btnRegrarXMLSafeTraceClick);
    clique(btnEnviarXMLSafeTrace, &TF_Romaneio_Detalhe::btnEnviarXMLSafeTraceClick);
    clique(btnExportarXMLSafeTrace, &TF_Romaneio_Detalhe::btnExportarXMLSafeTraceClick);
    clique(btnMarcarEnviadoSafeTrace, &TF_Romaneio_Detalhe::btnMarcarEnviadoSafeTraceClick);
    Timer1->onTimer = [this](forms::Component* s) { Timer1Timer(s); };
    PageControl1->onChange = [this](forms::Component* s) { PageControl1Change(s); };
}

// ---- which tab shows

void TF_Romaneio_Detalhe::ExibeAbaMonitoramento() {
    TF_Romaneio* l = lista();
    // A missing list form, a closed query and an absent column all count as zero. The two flags
    // below negate this, so in doubt they are false.
    const auto zeroOuNulo = [l](const char* campo) {
        if (!l || !l->Q_Romaneio.active()) return true;
        const db::Field* f = l->Q_Romaneio.findField(campo);
        return !f || numero(*f) == 0;
    };
    const db::Value e = empresa();
    // The decision is AbaVisivel's, from the company, the transshipment flag and whether orders
    // are still to be invoiced; a null company goes in as 0.
    const bool visivel =
        monitoramento::AbaVisivel(db::isNull(e) ? 0.0 : db::toFloat(e, "empresa"), !zeroOuNulo("TRANSBORDO_CARGA"),
                                  !zeroOuNulo("POSSUI_PEDIDO_SEM_FATURAR"));
    tabMonitoramento->setTabVisible(visivel);
    // A hidden tab is left as it is. Its buttons are set again when it becomes visible, and once
    // more when it is entered.
    if (visivel) AtualizaBotoesMonitoramento();
}

// Derives the whole tab from the load's status: which buttons work, the colour of the status text
// and whether the protocol can be typed. A null status is treated as "P". The handlers call it
// after each step so that the buttons follow the new status.
void TF_Romaneio_Detalhe::AtualizaBotoesMonitoramento() {
    db::Query& r = romaneio();
    const db::Field& estado = r.fieldByName("STATUS_MONITORAMENTO");
    const monitoramento::Botoes b = monitoramento::BotoesPorStatus(estado.isNull() ? "P" : estado.asString());
    btnEnvia->setEnabled(b.enviar);
    btnMarcarEnviado->setEnabled(b.marcarEnviado);
    btnCancelar->setEnabled(b.cancelar);
    btnExportarXMLEnvio->setEnabled(b.exportarEnvio);
    btnExportarXMLRetorno->setEnabled(b.exportarRetorno);
    // The situation text is not a column of every query that may stand behind the header, so its
    // absence only leaves the caption blank.
    const db::Field* situacao = r.findField("SITUACAO_INTEGRACAO");
    lblStatusMonitoramento->setCaption(situacao ? situacao->asString() : std::string());
    lblStatusMonitoramento->setFontColor(b.corStatus);
    // Read-only state and background change together, so the field looks editable just when it is.
    edtProtocoloMoni->setReadOnly(!b.protocoloEditavel);
    edtProtocoloMoni->setColor(b.protocoloEditavel ? clWindow : clBtnFace);
}

// A load without a number, or no company, gives false without asking the tracking unit.
bool TF_Romaneio_Detalhe::RomaneioPossuiSafeTrace() {
    const db::Value e = empresa();
    const db::Field& numeroRomaneio = romaneio().fieldByName("SEQUENCIAL_ROMANEIO");
    if (db::isNull(e) || numeroRomaneio.isNull()) return false;
    return safetrace::RomaneioPossuiSafeTrace(db::toFloat(e, "empresa"), numeroRomaneio.asFloat());
}

void TF_Romaneio_Detalhe::PageControl1Change(forms::Component*) {
    // Entering a tab brings its state up to date and empties its progress box, so the box shows
    // only the steps taken since then. Other tabs need nothing here.
    if (PageControl1->activePage() == tabMonitoramento) {
        AtualizaBotoesMonitoramento();
        reMonitoramento->clear();
    } else if (PageControl1->activePage() == tabSafeTrace) {
        // Read again on each entry, because the tracking state is kept in its own query and not in
        // the load's dataset.
        reabre(Q_SafeTrace, numero(romaneio().fieldByName("SEQUENCIAL_ROMANEIO")));
        reSafeTrace->clear();
    }
}

// ---- route monitoring

namespace {

// Copies what a step gives into the load's monitoring columns.
void marca(db::Query& r, const monitoramento::Marcacao& m, bool cancelamento) {
    // This column may be missing and is then skipped, while the others are required. Only the
    // fields are filled here; the callers save them with GravaEReedita right after.
    if (db::Field* f = r.findField("SITUACAO_INTEGRACAO")) f->setAsString(m.situacaoIntegracao);
    r.fieldByName("STATUS_MONITORAMENTO").setAsString(m.status);
    // A cancellation has its own date and user and leaves the sending columns and the protocol
    // alone, so the record of the sending is kept.
    if (cancelamento) {
        r.fieldByName("DATA_CANCELAMENTO_MONI").setAsDateTime(m.data);
        r.fieldByName("USUARIO_CANCELAMENTO_MONI").setAsString(m.usuario);
    } else {
        r.fieldByName("DATA_ENVIO_MONITORAMENTO").setAsDateTime(m.data);
        r.fieldByName("USUARIO_ENVIO_MONITORAMENTO").setAsString(m.usuario);
        r.fieldByName("PROTOCOLO_ENVIO_MONI").setAsInteger(m.protocolo);
    }
}

}  // namespace

// Sends the load to the monitoring service and records the result in the load. An empty result
// means there is nothing to record, and the columns keep their values.
void TF_Romaneio_Detalhe::btnEnviaClick(forms::Component*) {
    db::Query& r = romaneio();
    const double numeroRomaneio = numero(r.fieldByName("SEQUENCIAL_ROMANEIO"));
    const std::optional<monitoramento::Marcacao> m =
        monitoramento::Envia(reMonitoramento, db::toFloat(empresa(), "empresa"), numeroRomaneio);
    if (m) {
        // Edits already pending are saved on their own before the marking, which is then saved by
        // the second call.
        if (r.editing()) GravaEReedita();
        marca(r, *m, false);
        GravaEReedita();
    }
    // Done whether or not the sending gave a result, so the buttons always match the status now in
    // the dataset.
    AtualizaBotoesMonitoramento();
}

// Records a sending without calling Envia: the user types the protocol in a small dialog, and the
// load is marked with it.
void TF_Romaneio_Detalhe::btnMarcarEnviadoClick(forms::Component*) {
    if (!confirma("Deseja marcar como enviado o romaneio?")) return;
    db::Query& r = romaneio();
    if (r.editing()) GravaEReedita();
    EscreveLogMonitoramento(reMonitoramento, "", monitoramento::corPreta);
    F_RomaneioDetalheMonitoramento = forms::Form::create<TF_RomaneioDetalheMonitoramento>(this);
    // Covers the return on cancel and any exception as well as the normal end. The global pointer
    // is emptied before the form is destroyed, so nobody finds it pointing at a dead form, and the
    // buttons are refreshed each time.
    auto libera = core::onScopeExit([this] {
        forms::Component::destroy(std::exchange(F_RomaneioDetalheMonitoramento, nullptr));
        AtualizaBotoesMonitoramento();
    });
    // Closing the dialog in any way but OK leaves the load unmarked, though edits pending before
    // it were already saved.
    if (F_RomaneioDetalheMonitoramento->showModal() != forms::mrOk) return;
    // The typed number is read while the dialog still exists; the guard destroys it only when the
    // handler ends.
    const monitoramento::Marcacao m =
        monitoramento::MarcaEnviado(reMonitoramento, F_RomaneioDetalheMonitoramento->numeroProtocolo);
    marca(r, m, false);
    GravaEReedita();
    // Written after the save, so the green line does not appear if saving throws.
    EscreveLogMonitoramento(reMonitoramento, m.linhaConclusao, monitoramento::corVerde);
}

// Cancels the trip under the protocol stored with the load. Pending edits are saved before the
// call, so a protocol just typed is included.
void TF_Romaneio_Detalhe::btnCancelarClick(forms::Component*) {
    if (!confirma("Deseja cancelar a Integração da Viagem?")) return;
    db::Query& r = romaneio();
    if (r.editing()) GravaEReedita();
    // A null protocol is passed as 0. An empty result means there is nothing to mark, and the load
    // stays as it was.
    const std::optional<monitoramento::Marcacao> m = monitoramento::Cancela(
        reMonitoramento, db::toFloat(empresa(), "empresa"), numero(r.fieldByName("SEQUENCIAL_ROMANEIO")),
        int(numero(r.fieldByName("PROTOCOLO_ENVIO_MONI"))));
    if (m) {
        marca(r, *m, true);
        GravaEReedita();
        EscreveLogMonitoramento(reMonitoramento, m->linhaConclusao, monitoramento::corVerde);
    }
    AtualizaBotoesMonitoramento();
}

// The export folder set for the current company, without surrounding blanks; empty when the
// company has no parameter row or no folder.
std::string TF_Romaneio_Detalhe::pastaExportacaoXml() {
    auto q = consulta("Q_PastaXml",
                      "SELECT P.CAMINHO_EXPORTACAO_XML FROM ORVEX_VEN.PARAMETROS P WHERE P.CODIGO_EMPRESA = :EMPRESA");
    q->paramByName("EMPRESA").setValue(empresa());
    q->open();
    return q->isEmpty() ? std::string() : db::trimmed(q->fieldByName("CAMINHO_EXPORTACAO_XML").asString());
}

// Proposes a name in the company's folder and returns the path the user settled on. Callers take
// an empty result as a cancelled dialog.
std::string TF_Romaneio_Detalhe::escolheArquivoXml(const std::string& nome) {
    const std::string pasta = pastaExportacaoXml();
    std::string proposto = nome;
    // A slash is added only when the folder lacks one: "/dados" and "/dados/" both give
    // "/dados/a.xml". Without a folder the bare name is proposed.
    if (!pasta.empty()) proposto = pasta + (pasta.back() == '/' ? "" : "/") + nome;
    return forms::saveFileDialog(forms::SaveFileRequest{"", kFiltroXml, "xml", proposto});
}

// The file is chosen first, so cancelling the dialog ends everything before the export starts.
void TF_Romaneio_Detalhe::btnExportarXMLEnvioClick(forms::Component*) {
    db::Query& r = romaneio();
    const double numeroRomaneio = numero(r.fieldByName("SEQUENCIAL_ROMANEIO"));
    const std::string arquivo = escolheArquivoXml(monitoramento::NomeArquivoEnvio(numeroRomaneio));
    if (arquivo.empty()) return;
    const db::Field& estado = r.fieldByName("STATUS_MONITORAMENTO");
    // The status goes along, with null as "P", and the question about regenerating is passed as a
    // callback so that the export asks it only if it needs to.
    monitoramento::ExportaEnvio(
        reMonitoramento, db::toFloat(empresa(), "empresa"), numeroRomaneio, estado.isNull() ? "P" : estado.asString(),
        arquivo, [] { return confirma("Deseja regerar o arquivo Viagem XML?"); },
        [this](bool liga) {
            // The tag is the tick counter of Timer1Timer. It is zeroed both when starting and when
            // stopping, so each run counts from the beginning.
            Timer1->setTag(0);
            Timer1->setEnabled(liga);
        });
}

// Unlike the sending export, this one hands over the file dialog as a callback, so the user is
// asked for a file only when ExportaRetorno calls for it.
void TF_Romaneio_Detalhe::btnExportarXMLRetornoClick(forms::Component*) {
    const double numeroRomaneio = numero(romaneio().fieldByName("SEQUENCIAL_ROMANEIO"));
    monitoramento::ExportaRetorno(
        reMonitoramento, numeroRomaneio, "",
        [this, numeroRomaneio] { return escolheArquivoXml(monitoramento::NomeArquivoRetorno(numeroRomaneio)); },
        [this](bool liga) {
            Timer1->setTag(0);
            Timer1->setEnabled(liga);
        });
}

// The count is kept in the timer's tag between ticks: it is copied to a local that PassoTimer can
// change and then stored back.
void TF_Romaneio_Detalhe::Timer1Timer(forms::Component*) {
    int contador = Timer1->tag();
    monitoramento::PassoTimer(reMonitoramento, contador, Timer1->interval());
    Timer1->setTag(contador);
}

// ---- cargo tracking

void TF_Romaneio_Detalhe::btnRegrarXMLSafeTraceClick(forms::Component*) {
    db::Query& r = romaneio();
    // Stands before the question, so pending edits are saved even if the user then answers No.
    if (r.editing()) GravaEReedita();
    if (!confirma("Confirma a geração do XML Integração SafeTrace?")) return;
    const double numeroRomaneio = numero(r.fieldByName("SEQUENCIAL_ROMANEIO"));
    // The tracking unit reports each step through this callback, which keeps it unaware of the
    // form and its progress box.
    safetrace::RegeraXMLSafeTrace(numeroRomaneio, [this](const std::string& linha, unsigned cor) {
        EscreveLogSafeTrace(*reSafeTrace, linha, cor);
    });
    // The state shown above the box comes from this query, so it must be read again to show the
    // new generation date and user.
    reabre(Q_SafeTrace, numeroRomaneio);
}

void TF_Romaneio_Detalhe::btnEnviarXMLSafeTraceClick(forms::Component*) {
    db::Query& r = romaneio();
    if (r.editing()) GravaEReedita();
    if (!confirma("Deseja transmitir o xml gerado?")) return;
    // The first callback is the question for a missing XML file, and the second writes the
    // progress lines.
    safetrace::EnviaXMLSafeTraceRomaneio(
        db::toFloat(empresa(), "empresa"), numero(r.fieldByName("SEQUENCIAL_ROMANEIO")),
        [] { return confirma("Não foi localizado o arquivo XML, deseja regerar?"); },
        [this](const std::string& linha, unsigned cor) { EscreveLogSafeTrace(*reSafeTrace, linha, cor); });
    // Read again whatever the outcome, so the situation on screen is the stored one even after a
    // sending that did not go through.
    reabre(Q_SafeTrace, numero(r.fieldByName("SEQUENCIAL_ROMANEIO")));
}

// Transmits nothing; it only sets the stored situation to "E". Here the question comes before the
// save, so answering No leaves pending edits untouched.
void TF_Romaneio_Detalhe::btnMarcarEnviadoSafeTraceClick(forms::Component*) {
    if (!confirma("Atenção! Com esta operação a situação da integração será alterada para Enviado. Confirma?")) return;
    db::Query& r = romaneio();
    if (r.editing()) GravaEReedita();
    AtualizaSituacaoSafeTrace("E", numero(r.fieldByName("SEQUENCIAL_ROMANEIO")));
    reabre(Q_SafeTrace, numero(r.fieldByName("SEQUENCIAL_ROMANEIO")));
}

// Writes the load's generated XML to a file of the user's choice. It does not generate one: if
// there is none, a warning says so.
void TF_Romaneio_Detalhe::btnExportarXMLSafeTraceClick(forms::Component*) {
    db::Query& r = romaneio();
    if (r.editing()) GravaEReedita();
    const double numeroRomaneio = numero(r.fieldByName("SEQUENCIAL_ROMANEIO"));
    // Load 500 proposes XMLIntegracaoSafeTrace_ROM500. The name has no extension because the
    // dialog is given "xml" as its default.
    const std::string arquivo =
        escolheArquivoXml("XMLIntegracaoSafeTrace_ROM" + r.fieldByName("SEQUENCIAL_ROMANEIO").asString());
    // A cancelled dialog skips the export without a warning, but the state below is still read
    // again.
    if (!arquivo.empty()) {
        // False is taken to mean that no XML has been generated yet, which is what the warning
        // tells the user.
        const bool gerado = safetrace::ExportaXMLSafeTraceRomaneio(
            arquivo, numeroRomaneio,
            [this](const std::string& linha, unsigned cor) { EscreveLogSafeTrace(*reSafeTrace, linha, cor); });
        if (!gerado)
            mensagem("Atenção! O XML de Integração Safe Trace ainda não foi gerado! ", forms::MsgKind::warning);
    }
    reabre(Q_SafeTrace, numero(r.fieldByName("SEQUENCIAL_ROMANEIO")));
}
