// The load form's warehouse file: "&Salvar Arquivo" writes it where the user
// chooses and keeps a copy in the load; "&Enviar Arquivo" mails the kept
// copy to the warehouse through the mail sender library.
#include "dbutil/U_Global_Library.h"
#include "loads/U_ArquivoArmazem.h"
#include "loads/U_Romaneio_Detalhe.h"
#include "loads/U_Romaneio_DetalheApoio.h"
#include "platform/core/ScopeGuard.h"
#include "platform/db/Database.h"
#include "platform/db/Field.h"
#include "platform/db/Transaction.h"
#include "platform/export/PendingFile.h"
#include "platform/export/SheetWriter.h"
#include "platform/forms/Application.h"
#include "platform/forms/Containers.h"
#include "platform/net/SendMail.h"
#include "platform/net/SmtpClient.h"

#include <QString>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <stdexcept>

using namespace romaneio_detalhe;

namespace {

// Two click handlers work on the load query from romaneio() and meet in the ARQUIVO_GERADO column:
// saving fills it and sending reads it back, so a save has to come first. On the sending side
// CarregaDadosEmail checks the settings and has GravaAnexoArmazem write the attachment, then
// EnviaEmailArmazem passes everything to the library and removes the attachment. Failures on that
// side travel as exceptions and become a message in the click handler, while the saving side turns
// ExportError into one itself.
const char* const kDadosEmail =
    R"(SELECT /*PRG # 4233*/ E.SMTP HOST_POP, E.POP3 PORT_POP, E.MAIL_FATURAMENTO_SAIDA USER_POP,
       E.SENHA_FATURAMENTO PASS_POP, E.SMTP HOST_SMTP, E.PORTA PORT_SMTP, E.MAIL_FATURAMENTO_SAIDA USER_SMTP,
       E.SENHA_FATURAMENTO PASS_SMTP, E.UTILIZA_AUTENTICACAO_SERVIDOR AUTENTICADO,
       E.POSSUI_CONEXAO_SEGURA_SSL POSSUI_SSL,
       NVL((SELECT MAX(EE.E_MAIL) FROM ORVEX_RH.FUNCIONARIO F, ORVEX_VEN.ENTIDADE_EMAIL EE
             WHERE F.USERNAME = USER AND EE.ID_ENTIDADE = F.ID_ENTIDADE AND EE.TIPO = 'TA'),
           E.MAIL_FATURAMENTO_SAIDA) REMETENTE,
       A.E_MAIL DESTINO, R.ARQUIVO_GERADO
  FROM ORVEX_VEN.ROMANEIO R
  JOIN ORVEX_FIS.EMPRESA E ON E.CODIGO_EMPRESA = R.CODIGO_EMPRESA
  JOIN ORVEX_VEN.ARMAZEM_EXPORTACAO A ON A.ID_ARMAZEM_EXPORTACAO = R.ID_ARMAZEM_EXPORTACAO
 WHERE R.SEQUENCIAL_ROMANEIO = :sequencial_romaneio)";

const char* const kSemRemetente =
    "ATENÇÃO! É necessário configurar os dados do E-mail do Remetente no\r\nCadastro de Empresas aba Parâmetros "
    "Internet. Por favor verifique.";
const char* const kSemDestinatario =
    "ATENÇÃO! É necessário configurar o E-mail do Destinatário no Cadastro do Armazem. Por favor verifique.";

// A null number gives "0", so file names and messages still carry a digit.
std::string numeroTexto(const db::Field& f) { return f.isNull() ? std::string("0") : std::to_string(f.asInteger()); }

// Null counts as not released, and so does any number other than 1.
bool liberadoParaExpedicao(db::Query& r) {
    const db::Field& e = r.fieldByName("EXPEDIDO");
    return !e.isNull() && e.asInteger() == 1;
}

// Null and blank-only values both come out empty, so the checks for missing settings need just one
// test.
std::string texto(const db::Field& f) { return f.isNull() ? std::string() : db::trimmed(f.asString()); }

// Null or a value asFloat throws on becomes 0, which the SMTP port check then refuses. The cast
// drops decimals: 587.9 gives 587.
int inteiro(const db::Field& f) {
    if (f.isNull()) return 0;
    try {
        return static_cast<int>(f.asFloat());
    } catch (const std::exception&) {
        return 0;
    }
}

}  // namespace

void TF_Romaneio_Detalhe::B_SalvarArquivoClick(forms::Component*) {
    db::Query& r = romaneio();
    // Comes before the release check, so EXPEDIDO is read after GravaEReedita has dealt with the
    // open edit.
    if (r.editing()) GravaEReedita();
    if (!liberadoParaExpedicao(r)) {
        mensagem("Para Salvar o Arquivo é necessário marcar a opção \"Liberar para Expedição\"! Por favor, verifique!",
                 forms::MsgKind::error);
        return;
    }
    const std::string numero = numeroTexto(r.fieldByName("SEQUENCIAL_ROMANEIO"));
    const std::string destino = forms::saveFileDialog(
        forms::SaveFileRequest{"", "Text Files (*.TXT)|*.TXT", "TXT", "Romaneio" + numero + ".TXT"});
    // An empty name ends the save before any query has run or file been touched.
    if (destino.empty()) return;

    Q_Arquivo.close();
    Q_Arquivo.sql().setText(loads::SqlArquivoArmazem());
    Q_Arquivo.paramByName("SEQUENCIAL_ROMANEIO").setValue(r.fieldByName("SEQUENCIAL_ROMANEIO").value());
    Q_Arquivo.open();
    // The whole text is built before the file is opened, and this one string feeds both the disk
    // file and the blob, so the two match byte for byte.
    const std::string conteudo = loads::ConteudoArquivoArmazem(Q_Arquivo);

    // The file is written beside its target and renamed into place together
    // with the load's copy: a failure leaves both as they were.
    try {
        exporting::PendingFile arquivo(destino);
        {
            // Binary mode keeps the line ends as they are in conteudo.
            std::FILE* f = std::fopen(arquivo.path().c_str(), "wb");
            if (!f) throw exporting::ExportError(std::strerror(errno));
            const bool gravado = std::fwrite(conteudo.data(), 1, conteudo.size(), f) == conteudo.size();
            // Closed even after a short write, so the handle is not leaked. The result counts too,
            // because buffered bytes may fail to reach the disk only at this point.
            const bool fechado = std::fclose(f) == 0;
            if (!gravado || !fechado) throw exporting::ExportError(std::strerror(errno));
        }
        db::Transaction t(db::Database::byName("Data_Base"));
        auto copia = consulta("Q_ArquivoGerado",
                              "update orvex_ven.romaneio \n   set arquivo_gerado = :arquivo_gerado \n"
                              " where sequencial_romaneio = :sequencial_romaneio ");
        copia->paramByName("arquivo_gerado").setAsBlob(db::Blob{conteudo});
        copia->paramByName("sequencial_romaneio").setValue(r.fieldByName("SEQUENCIAL_ROMANEIO").value());
        copia->execSQL();
        // The update has already run, so a failing statement never gets as far as replacing the
        // target, and an exception from this rename skips t.commit().
        arquivo.commit();
        t.commit();
    } catch (const exporting::ExportError& e) {
        mensagem("Não foi possível gravar o arquivo " + destino + ": " + e.what(), forms::MsgKind::error);
        return;
    }
    mensagem("Arquivo Gerado com Sucesso! ", forms::MsgKind::information);
}

void TF_Romaneio_Detalhe::B_EnviarArquivoClick(forms::Component*) {
    db::Query& r = romaneio();
    // A hidden Panel2 blocks sending as well, with the same message as a load not released.
    if (!liberadoParaExpedicao(r) || !Panel2->visible()) {
        mensagem("Para Enviar o Arquivo é necessário marcar a opção \"Liberar para Expedição\"! Por favor, verifique!",
                 forms::MsgKind::error);
        return;
    }
    const std::string numero = numeroTexto(r.fieldByName("SEQUENCIAL_ROMANEIO"));
    if (forms::application().messageBox(
            "Deseja enviar o Arquivo referente ao Romaneio " + numero + " por e-mail ao Armazém?", "Atenção",
            forms::mb::yesNo | forms::mb::iconWarning) != forms::mrYes)
        return;
    try {
        EnviaEmailArmazem();
    } catch (const std::exception& e) {
        mensagem(e.what(), forms::MsgKind::error);
    }
}

// Checks run from sender to recipient to stored file, and the folder is made last, so a refusal
// leaves nothing on disk. On success the caller owns the attachment and its folder and must remove
// them.
TF_Romaneio_Detalhe::TEmail TF_Romaneio_Detalhe::CarregaDadosEmail() {
    TEmail email;
    const db::Field& numero = romaneio().fieldByName("SEQUENCIAL_ROMANEIO");
    Q_DadosEmail.close();
    Q_DadosEmail.sql().setText(kDadosEmail);
    Q_DadosEmail.paramByName("sequencial_romaneio").setValue(numero.value());
    Q_DadosEmail.open();
    // Closes the query on every exit, throws included. The field references taken below are used
    // only while it is still open.
    core::ScopeGuard fecha([this] { Q_DadosEmail.close(); });
    // The explicit return type keeps this a reference; plain auto deduction would copy the field.
    const auto campo = [this](const char* nome) -> const db::Field& { return Q_DadosEmail.fieldByName(nome); };
    // isEmpty comes first so that no field is read without a row. The query uses inner joins, so a
    // load lacking its company or warehouse row also ends here.
    if (Q_DadosEmail.isEmpty() || texto(campo("HOST_SMTP")).empty() || inteiro(campo("PORT_SMTP")) <= 0 ||
        texto(campo("USER_SMTP")).empty())
        throw std::runtime_error(kSemRemetente);
    if (texto(campo("DESTINO")).empty()) throw std::runtime_error(kSemDestinatario);

    email.hostPop = texto(campo("HOST_POP"));
    email.portPop = inteiro(campo("PORT_POP"));
    email.userPop = texto(campo("USER_POP"));
    // Passwords are taken untrimmed, unlike the other texts, since a space can be part of one.
    email.passPop = campo("PASS_POP").isNull() ? std::string() : campo("PASS_POP").asString();
    email.hostSmtp = texto(campo("HOST_SMTP"));
    email.portSmtp = inteiro(campo("PORT_SMTP"));
    email.userSmtp = texto(campo("USER_SMTP"));
    email.passSmtp = campo("PASS_SMTP").isNull() ? std::string() : campo("PASS_SMTP").asString();
    email.origem = email.displayLabel = email.identidade = texto(campo("REMETENTE"));
    email.autenticado = inteiro(campo("AUTENTICADO"));
    email.possuiSSL = inteiro(campo("POSSUI_SSL"));
    email.destino = texto(campo("DESTINO"));
    const std::string n = numeroTexto(numero);
    email.subject = "Referente ao Romaneio " + n;
    email.corpo =
        QString::fromStdString("Segue e-mail com o arquivo em anexo referente ao Romaneio " + n).toStdU16String();

    const db::Field& arquivo = campo("ARQUIVO_GERADO");
    if (arquivo.isNull() || arquivo.asString().empty())
        throw std::runtime_error("ATENÇÃO! O arquivo do Romaneio " + n +
                                 " ainda não foi gerado. Salve o arquivo antes de enviá-lo.");
    // A private folder of its own: only this user reads the attachment.
    std::string modelo = (std::filesystem::temp_directory_path() / "romaneio.XXXXXX").string();
    // mkdtemp replaces the six X's inside modelo itself, so from here on modelo holds the real
    // folder path.
    if (!::mkdtemp(modelo.data()))
        throw std::runtime_error(std::string("ERRO NO ENVIO DO EMAIL, ERRO : ") + std::strerror(errno));
    try {
        email.anexo = GravaAnexoArmazem(arquivo, modelo);
    } catch (...) {
        // The caller has no TEmail yet, so its cleanup cannot cover this folder. remove_all also
        // takes a half-written file, and the error_code form keeps a failed removal from replacing
        // the exception being rethrown.
        std::error_code ignorado;
        std::filesystem::remove_all(modelo, ignorado);
        throw;
    }
    return email;
}

std::string TF_Romaneio_Detalhe::GravaAnexoArmazem(const db::Field& arquivoGerado, const std::string& pasta) {
    const std::string caminho =
        pasta + "/ROMANEIO" + numeroTexto(romaneio().fieldByName("SEQUENCIAL_ROMANEIO")) + ".TXT";
    // O_EXCL makes the open fail if the name already exists, and 0600 limits the file to its
    // owner.
    const int fd = ::open(caminho.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    if (fd < 0) throw std::runtime_error("ERRO NO ENVIO DO EMAIL, ERRO : " + caminho + ": " + std::strerror(errno));
    // The line end is added to the attachment alone: a stored text of 100 bytes is mailed as 102.
    const std::string conteudo = arquivoGerado.asString() + "\r\n";
    // A short count is a failure just like -1. The result is kept so the descriptor is closed
    // before the throw, and the caller removes the partial file.
    const bool gravado = ::write(fd, conteudo.data(), conteudo.size()) == static_cast<ssize_t>(conteudo.size());
    ::close(fd);
    if (!gravado) throw std::runtime_error("ERRO NO ENVIO DO EMAIL, ERRO : " + caminho);
    return caminho;
}

void TF_Romaneio_Detalhe::EnviaEmailArmazem() {
    TEmail email = CarregaDadosEmail();
    // Set up before anything else can throw, so it runs whether the sending works or not. The file
    // goes before its folder because remove deletes a directory only when it is empty.
    core::ScopeGuard limpa([&email] {
        std::fill(email.passSmtp.begin(), email.passSmtp.end(), '\0');
        std::fill(email.passPop.begin(), email.passPop.end(), '\0');
        std::error_code ignorado;
        const std::filesystem::path anexo(email.anexo);
        std::filesystem::remove(anexo, ignorado);
        std::filesystem::remove(anexo.parent_path(), ignorado);
    });
    char erro[1024] = {};
    // Starts as a failure, so an exception from loading the library or from the call still reaches
    // the throw below; only 0 means sent.
    int resultado = 1;
    try {
        const EnviarFn enviar = net::carregaEnviar();
        // The pointers refer to strings held by email, which stays alive until the call has
        // returned.
        resultado = enviar(email.hostPop.c_str(), email.portPop, email.userPop.c_str(), email.passPop.c_str(),
                           email.hostSmtp.c_str(), email.portSmtp, email.userSmtp.c_str(), email.passSmtp.c_str(),
                           email.origem.c_str(), email.displayLabel.c_str(), email.destino.c_str(),
                           email.subject.c_str(), email.anexo.c_str(), email.corpo.c_str(), email.autenticado,
                           email.possuiSSL, "", 0, 1, erro, static_cast<int>(sizeof erro));
    } catch (const std::exception& e) {
        // Cuts a long text to 1023 characters plus the terminator.
        std::snprintf(erro, sizeof erro, "%s", e.what());
    }
    // erro starts zeroed, so a failure that leaves no text still gives a valid message, ending
    // after the prefix.
    if (resultado != 0) throw std::runtime_error(std::string("ERRO NO ENVIO DO EMAIL, ERRO : ") + erro);
}
