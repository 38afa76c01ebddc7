#pragma once
// Route monitoring: a released, invoiced load goes to the monitoring service
// as a trip (Viagem) with one delivery per delivery place, each with its
// invoices and their items. The routines build the trip from the database,
// call the service's ImportarViagem or CancelarViagem, and hand back the
// request and the reply as envelope texts for the load row; the load form's
// "Monitoramento" tab drives them through the routines at the end of this
// header, which hold everything the tab shows and enables.
//
// The stored and exported copies of a request never carry the service
// password ("Senha" is empty); only the request on the wire does.
#include "framework/C_Single_Form5.h"
#include "integrations/U_SiviraFull.h"
#include "platform/db/Value.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>

namespace forms {
class Edit;
class Label;
class RichEdit;
class SpeedButton;
}  // namespace forms

namespace soap {
class Transport;
}

// The operation whose envelope is written.
enum class TServico { ImportarViagem, CancelarViagem };

// The four trip queries, each bound to :sequencial_romaneio (the deliveries
// also to :chave_local, the items to :sequencial_nota_saida and
// :sequencial_pedido).
extern const char* const SQLViagemRomaneio;
extern const char* const SQLEntregasRomaneio;
extern const char* const SQLNotasEntrega;
extern const char* const SQLItensNota;

// The message of a load whose header row cannot be read (no company postal
// code, city or sales region): such a trip is never sent.
inline constexpr const char* MensagemRomaneioNaoEncontrado = "Dados do romaneio não encontrados para montar a viagem.";

// The port of the monitoring service at Addr (empty: the configured provider's
// service address, with UseWSDL followed by "?WSDL"). The transport given is
// used; none: an HTTP transport of the address, verified TLS for https, living
// as long as the port.
std::unique_ptr<sivira::SiviraFullWebServiceSoap> RetornaPortaMonitoramento(bool UseWSDL, const std::string& Addr,
                                                                            soap::Transport* transport = nullptr);

// Builds and sends the load's trip. Codigo: the reply's Id, -1 when nothing
// was sent or the call failed; Mensagem: Id + " - " + the reply's text, an
// error text, or empty when monitoring is off. Never throws.
void EnviaViagemMonitoramento(std::string& XMLEnvio, std::string& XMLRetorno, int& Codigo, double Empresa,
                              double Romaneio, bool Grava, std::string& Mensagem);
// Cancels a trip with the company's cancellation code. Never throws.
void CancelaViagemMonitoramento(int IdViagem, const std::string& Identificador, const std::string& Cnpj, double Empresa,
                                std::string& XMLRetorno, int& Codigo, bool Grava, std::string& Mensagem);
// The request envelope of the load's trip, not sent; saved to Arquivo when its
// folder exists ("XMLEnvioViagem.xml" there when Arquivo names a folder).
// Throws on failure.
void GeraXMLViagemMonitoramento(std::string& XML, const std::string& Arquivo, const std::string& ignorado,
                                double Empresa, double Romaneio);
// The stored reply (Retorno) or request of the load; empty when none.
void RetornaXMLMonitoramento(bool Retorno, std::string& XML, double Romaneio);
void GravaXMLMonitoramento(const std::string& XML, bool Retorno, double Romaneio);
// Writes the text and a line break as the file's whole content (UTF-8).
void SalvaArquivoTexto(const std::string& Arquivo, const std::string& Texto);
// Appends a line in the colour (0xRRGGBB), bold unless black, and lets
// pending events run.
void EscreveLogMonitoramento(forms::RichEdit* RichEdit, const std::string& Linha, unsigned Cor);

// Internal routines, public for the tab and the tests.
// Throws std::runtime_error(MensagemRomaneioNaoEncontrado) when the header row is missing.
void MontaViagemRomaneio(sivira::Viagem& Viagem, double Romaneio);
void GeraEnvelopeMonitoramento(const soap::Remotable& Objeto, const std::string& Login, const std::string& Senha,
                               const std::string& Arquivo, TServico Servico, bool Resposta,
                               const std::string& Namespace, std::string& XML);
void GravaEnvioMonitoramento(const std::string& XMLEnvio, const std::string& XMLRetorno, int Codigo, double Romaneio);
void GravaCancelamentoMonitoramento(int Codigo, double Romaneio);

// The timeout of a call to the monitoring service, in milliseconds
// ("monitoramento/timeout_ms", default 30000).
int TempoLimiteMonitoramento();

// ---------------------------------------------------------------- the tab

namespace monitoramento {

inline constexpr unsigned corPreta = 0x000000, corVermelha = 0xFF0000, corVerde = 0x008000, corAzulMarinho = 0x000080;

// Whether the load form shows the "Monitoramento" tab.
bool AbaVisivel(double Empresa, bool transbordoCarga, bool possuiPedidoSemFaturar);

// What the tab enables for a monitoring state.
struct Botoes {
    bool enviar = false;
    bool marcarEnviado = false;
    bool cancelar = false;
    bool exportarEnvio = true;
    bool exportarRetorno = false;
    unsigned corStatus = corAzulMarinho;
    bool protocoloEditavel = false;  // editable edits take the window colour, else the button face
};
Botoes BotoesPorStatus(const std::string& status);

// The red line that stops a send ("" when every order is invoiced and every
// invoice transmitted).
std::string PendenciasEnvio(double Romaneio);

// What the form copies into the load's columns after a step.
struct Marcacao {
    std::string situacaoIntegracao;  // SITUACAO_INTEGRACAO
    std::string status;  // STATUS_MONITORAMENTO
    db::DateTime data;  // DATA_ENVIO_MONITORAMENTO or DATA_CANCELAMENTO_MONI
    std::string usuario;  // USUARIO_ENVIO_MONITORAMENTO or USUARIO_CANCELAMENTO_MONI
    int protocolo = 0;  // PROTOCOLO_ENVIO_MONI (send and mark only)
    // The green line the form writes once the load is saved ("" when none).
    std::string linhaConclusao;
};

// "Enviar": checks, sends, stores request and reply whatever the outcome and
// writes the lines; a Marcacao when the service accepted the trip.
std::optional<Marcacao> Envia(forms::RichEdit* log, double Empresa, double Romaneio);
// "Marcar Enviado" after the dialog's OK (writes nothing).
Marcacao MarcaEnviado(forms::RichEdit* log, int numeroProtocolo);
// "Cancelar": a Marcacao when the service cancelled the trip.
std::optional<Marcacao> Cancela(forms::RichEdit* log, double Empresa, double Romaneio, int protocolo);

// The save dialog's file names of the two exports.
std::string NomeArquivoEnvio(double Romaneio);
std::string NomeArquivoRetorno(double Romaneio);

// "Exportar XML / Envio" once the file is chosen. perguntaRegerar asks
// "Deseja regerar o arquivo Viagem XML?" (true: Yes); timer(true/false)
// starts and stops the progress timer.
void ExportaEnvio(forms::RichEdit* log, double Empresa, double Romaneio, const std::string& status,
                  const std::string& arquivo, const std::function<bool()>& perguntaRegerar,
                  const std::function<void(bool)>& timer);
// "Exportar XML / Retorno": the stored reply; false (and the red line) when
// there is none, before any dialog. escolheArquivo returns the chosen file
// name ("" when cancelled).
bool ExportaRetorno(forms::RichEdit* log, double Romaneio, const std::string& nomeAtualDialogo,
                    const std::function<std::string()>& escolheArquivo, const std::function<void(bool)>& timer);

// One tick of the progress timer: adds the interval's whole seconds to the
// counter and writes a black line of as many dots.
void PassoTimer(forms::RichEdit* log, int& contador, int intervaloMs);

}  // namespace monitoramento

// The protocol number of a load marked as sent by hand.
class TF_RomaneioDetalheMonitoramento : public TF_Single_Form5 {
public:
    explicit TF_RomaneioDetalheMonitoramento(forms::Component* owner,
                                             std::string name = "F_RomaneioDetalheMonitoramento");
    ~TF_RomaneioDetalheMonitoramento() override;
    std::string className() const override { return "TF_RomaneioDetalheMonitoramento"; }

    void FormShow(forms::Component* sender);
    void B_ConfirmarClick(forms::Component* sender);
    void B_SairClick(forms::Component* sender);

    forms::Label* Label1;
    forms::Edit* edtProtocolo;
    forms::SpeedButton* B_Confirmar;

    int numeroProtocolo = 0;
};

extern TF_RomaneioDetalheMonitoramento* F_RomaneioDetalheMonitoramento;
