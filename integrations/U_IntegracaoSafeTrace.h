#pragma once
// The cargo-traceability integration of a load: builds each tracked order's
// message from production, slaughter and invoicing data, stores its XML per
// load and per order, transmits the stored text of each order through the
// outside library DLLSafeTrace.so, records the outcome (a notification when a
// transmission fails) and exports the stored texts to files.
//
// An order is tracked when its company has INTEGRA_SAFE_TRACE 1 and some
// customer of its customer's group (same head-office tax number: CGC_MATRIZ,
// else CGC) has ATIVO_SAFE_TRACE 1. That one rule decides the message, the
// transmission, the export and the load form's checks alike.
#include "integrations/SafeTraceMensagem.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace forms {
class RichEdit;
}

// Builds the message of one order of the load (0: every tracked order).
// Raises "Erro na geração dos dados de Integração Safe Trace: " + the cause.
std::unique_ptr<safetrace::romaneio> GeraDadosSafeTrace(double Pedido, double Romaneio);

// Stores the message's text in the load's ORVEX_VEN.SAFETRACE row and each
// order's text in its ORVEX_VEN.SAFETRACE_PEDIDO row (update, or insert with a
// new id, situation "P"), in one transaction.
void GravaXMLSafeTrace(const safetrace::romaneio& Mensagem, double Romaneio);

// The load's stored text; empty when none.
void RetornaXMLSafeTrace(std::string& XML, double Romaneio);

// Transmits each tracked order of the load. `XML` non-empty says the load has
// stored texts; it is cleared when an order has none, and that order is built
// again (stored whatever `Grava` says, so what is sent is what was stored).
// Raises on every failure: the situation goes back to "P" and a notification
// row is written for the configured recipient first.
void TransmiteSafeTrace(std::string& XML, bool Grava, double Empresa, double Romaneio);

// SITUACAO of the load's row; "E" also sets DATA_ENVIO and USUARIO_ENVIO.
void AtualizaSituacaoSafeTrace(const std::string& Situacao, double Romaneio);
// Same update, always setting DATA_ENVIO and USUARIO_ENVIO.
void RegistraEnvioSafeTrace(const std::string& Situacao, double Romaneio);

// Writes each stored order text of the load to <folder>/<name>_PED<order><ext>
// (whole or not at all) and lists the written names, each followed by CR LF.
void ExportaXMLSafeTrace(const std::string& Arquivo, const std::string& Ignorado, std::string& Arquivos,
                         double Romaneio);

// Appends a line to a progress box, bold when the colour is not black.
void EscreveLogSafeTrace(forms::RichEdit& RichEdit, const std::string& Linha, unsigned Cor);

// ---- Internal routines, public for the tests.
void MontaDadosSafeTrace(safetrace::romaneio& Mensagem, double Pedido, double Romaneio);
void EnviaXMLSafeTrace(const std::string& URL, const std::string& Usuario, const std::string& Senha,
                       std::string& Retorno, double Pedido, double Romaneio);
void ChamaEnvioXML(const std::string& url, const std::string& xml, const std::string& usuario, const std::string& senha,
                   std::string& Retorno);
void GravaNotificacaoSafeTrace(const std::string& Destinatario, const std::string& Retorno, double Empresa,
                               double IdAutoTexto, double Romaneio);

// The folder DLLSafeTrace.so is looked up in: the program's own folder, unless
// set (tests).
std::string DiretorioBibliotecaSafeTrace();
void DefineDiretorioBibliotecaSafeTrace(const std::string& pasta);

// ---- What the load form's "Safe Trace" tab shows and does, one routine per action.
namespace safetrace {

// The tracked orders of a load, in order.
std::vector<double> PedidosRastreados(double Romaneio);

// The tab is shown: the company's INTEGRA_SAFE_TRACE is 1 and the load has a tracked order.
bool RomaneioPossuiSafeTrace(double Empresa, double Romaneio);

// Q_SafeTrace: the load's row, or one row with situation "P" and "Pendente".
inline constexpr const char* SqlQSafeTrace =
    "SELECT ST.ID_SAFETRACE, ST.SEQUENCIAL_ROMANEIO, ST.DATA_GERACAO, ST.USUARIO_GERACAO, ST.DATA_ENVIO, "
    "ST.USUARIO_ENVIO, ST.SITUACAO, ST.ENVIADO_MANUAL, "
    "DECODE(ST.SITUACAO, 'E', 'Enviado', 'Pendente') DESCRICAO_SITUACAO "
    "FROM ORVEX_VEN.SAFETRACE ST WHERE ST.SEQUENCIAL_ROMANEIO = :SEQUENCIAL_ROMANEIO "
    "UNION ALL "
    "SELECT NULL, :SEQUENCIAL_ROMANEIO, NULL, NULL, NULL, NULL, 'P', 0, 'Pendente' FROM DUAL "
    "WHERE NOT EXISTS (SELECT 1 FROM ORVEX_VEN.SAFETRACE ST2 WHERE ST2.SEQUENCIAL_ROMANEIO = :SEQUENCIAL_ROMANEIO)";

// A progress line: its text and colour (0xRRGGBB).
using Registro = std::function<void(const std::string& linha, unsigned cor)>;
inline constexpr unsigned corVermelha = 0xFF0000, corVerde = 0x008000, corPreta = 0x000000, corMarinho = 0x000080;

// "Regerar XML" after the user confirmed: builds and stores each tracked order,
// a green line for each, a red one with the message for an order that fails.
void RegeraXMLSafeTrace(double Romaneio, const Registro& registra);

// "Enviar XML" after the user confirmed. `perguntaRegerar` is asked when the
// load has no stored text; declining sends nothing and writes nothing more.
void EnviaXMLSafeTraceRomaneio(double Empresa, double Romaneio, const std::function<bool()>& perguntaRegerar,
                               const Registro& registra);

// Whether the load has an order of a taking-part customer with a stored text.
bool RomaneioPossuiXMLSafeTrace(double Romaneio);

// "Exportar XML" with the chosen file name: the files and a green line, or
// false when nothing is stored (the caller shows the warning); failures give
// a red "Falha na geração do arquivo! " line.
bool ExportaXMLSafeTraceRomaneio(const std::string& Arquivo, double Romaneio, const Registro& registra);

}  // namespace safetrace
