// The warehouse file of a load and its e-mail, over demo load 61000 (order
// 61010 leaves from the warehouse, 61011 locally) and load 61002 (no
// warehouse order), mailed to an SMTP sink the test starts.
#include "LoadFormFixture.h"
#include "SmtpSink.h"
#include "loads/U_ArquivoArmazem.h"

#include <QDir>
#include <QTemporaryDir>

#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>

namespace loads::test {
namespace {

// Fixture for the warehouse file. It reaches the file's lines in two ways: linhas runs the query
// and formatter directly, with no form, while salva goes through the save button, so a test can
// tell a formatting error from one made while writing or storing the file.
class ArquivoArmazem : public LoadForm {
protected:
    // Runs the warehouse query for one load and formats its rows in query order.
    // LinhaArquivoArmazem is handed the query itself and reads whatever row it stands on, so it
    // has to be called before next() moves on. A load without warehouse orders gives an empty
    // vector.
    std::vector<std::string> linhas(int romaneio) {
        db::Query q;
        q.setDatabaseName("Data_Base");
        q.sql().setText(SqlArquivoArmazem());
        q.paramByName("SEQUENCIAL_ROMANEIO").setAsInteger(romaneio);
        q.open();
        std::vector<std::string> r;
        for (q.first(); !q.eof(); q.next()) r.push_back(LinhaArquivoArmazem(q));
        return r;
    }
    // Binary mode keeps the CR LF pairs and the code page bytes as they are on disk. A file that
    // cannot be opened also reads as an empty string, so an empty result does not prove that the
    // file exists.
    static std::string le(const std::string& caminho) {
        std::ifstream f(caminho, std::ios::binary);
        std::stringstream s;
        s << f.rdbuf();
        return s.str();
    }
    // The day comes from the database's clock, not the test machine's, and is formatted as the
    // file prints it.
    std::string dataEmissao(int dias) {
        return text("SELECT TO_CHAR(TRUNC(SYSDATE) - " + std::to_string(dias) + ", 'DD/MM/YYYY') FROM DUAL");
    }
    // Saves load `numero`'s file into the temporary folder; the file's path.
    std::string salva(TF_Romaneio_Detalhe& d, const std::string& nome) {
        // Both answers are queued before the click, because the dialog and the message box come up
        // while click() is still running: first the path for the save dialog, then OK for the
        // message that follows.
        const std::string caminho = pasta.path().toStdString() + "/" + nome;
        ui.answerSaveFile(caminho);
        ui.answer(forms::mrOk);
        d.B_SalvarArquivo->click();
        return caminho;
    }
    // Holds the saved files and, in the e-mail tests, the attachments' folder and the certificate.
    // Qt deletes it with its contents when the fixture is destroyed.
    QTemporaryDir pasta;
};

TEST_F(ArquivoArmazem, LinesOfTheWarehouseOrdersByUnitKind) {
    const std::string emissao = dataEmissao(2);
    // The part both lines share, from position 48 up to the last character. That last character is
    // the one thing after the weight that differs between the two orders.
    const std::string comum = "  KJH-452  61000                 61010                 00000000000000000010  " +
                              emissao + "  " + emissao + "  00      N      ";
    // Kind 'P' with nothing dispatched: pieces from the reservation's average
    // weight (121.5 / 48 = 2.531 kg: 120 / 2.531 + 0.499 rounds to 48), the
    // ordered weight. Kind 'U': the ordered pieces, weight 15 x 20.48 kg.
    const std::vector<std::string> esperadas = {
        "CCO-PICANHA-01      00048  KG     00000001200000" + comum + "S",
        "FRALDINHA-CX        00015  CX     00000003072000" + comum + "N",
    };
    // The weight has 14 digits, the last four being decimals without a point: 120 kg is 1200000
    // and 15 x 20.48 = 307.2 kg is 3072000, padded with zeros on the left.
    EXPECT_EQ(linhas(61000), esperadas);
    for (const std::string& l : esperadas) EXPECT_EQ(l.size(), 165u);

    // Dispatched quantities and weights win; the item's own average weight
    // comes before the reservation's.
    exec(
        "UPDATE ORVEX_VEN.ITEM_PEDIDO SET QUANTIDADE_EXPEDIDO = 7, QUANTIDADE_PESO = 12.5 WHERE "
        "SEQUENCIAL_ITEM_PEDIDO = 61010");
    // This order has nothing dispatched, so its weight is still computed from the ordered pieces.
    // With the item's own average set, 15 x 2 = 30 kg replaces the earlier 307.2 kg.
    exec("UPDATE ORVEX_VEN.ITEM_PEDIDO SET PESO_MEDIO_ESTOQUE = 2 WHERE SEQUENCIAL_ITEM_PEDIDO = 61011");
    // Without a reservation the average weight counts as 1 (and so does a
    // null dispatched quantity: the ordered one).
    exec("DELETE FROM ORVEX_VEN.ESTOQUE_RESERVADO WHERE SEQUENCIAL_ITEM_PEDIDO = 61010");
    auto l = linhas(61000);
    // Stops the test here if a row is missing, since the lines below index both elements.
    ASSERT_EQ(l.size(), 2u);
    // Pieces are the 5 digits at position 20, after the product code. The weight starts at 34,
    // after the unit and its padding.
    EXPECT_EQ(l[0].substr(20, 5), "00007");
    EXPECT_EQ(l[0].substr(34, 14), "00000000125000") << "12.5 kg";
    EXPECT_EQ(l[1].substr(34, 14), "00000000300000") << "15 x the item's 2 kg";

    // A dispatched quantity of 0 falls back to the ordered one, and a null dispatched weight to
    // the ordered weight. The reservation was deleted above, so the average is 1.
    exec(
        "UPDATE ORVEX_VEN.ITEM_PEDIDO SET QUANTIDADE_EXPEDIDO = 0, QUANTIDADE_PESO = NULL, QUANTIDADE = 10.2 "
        "WHERE SEQUENCIAL_ITEM_PEDIDO = 61010");
    l = linhas(61000);
    // 10.2 + 0.499 = 10.699, which rounds to 11. Adding 0.499 rather than 0.5 keeps whole
    // quantities unchanged: 10 would give 10.499 and stay 10.
    EXPECT_EQ(l[0].substr(20, 5), "00011") << "10.2 / 1 + 0.499 rounds up";
    EXPECT_EQ(l[0].substr(34, 14), "00000000102000");
}

TEST_F(ArquivoArmazem, LongValuesPushTheLineAndCharactersCountOnce) {
    exec("UPDATE ORVEX_VEN.PRODUTO SET CODIGO_PRODUTO = 'CCO-PICANHA-EXPORT-2026' WHERE SEQUENCIAL_PRODUTO = 61000");
    exec("UPDATE ORVEX_VEN.PRODUTO SET CODIGO_PRODUTO = 'LINGUIÇA' WHERE SEQUENCIAL_PRODUTO = 61001");
    const auto l = linhas(61000);
    ASSERT_EQ(l.size(), 2u);
    EXPECT_EQ(l[0].rfind("CCO-PICANHA-EXPORT-202600048  KG", 0), 0u) << "23 characters, never cut";
    // The code has 23 characters in a field of 20, so the line grows from 165 to 168 and the
    // weight moves from position 34 to 37.
    EXPECT_EQ(l[0].size(), 168u);
    EXPECT_EQ(l[0].substr(37, 14), "00000001200000") << "every position 3 to the right";
    // In UTF-8 this word has 8 characters but 9 bytes. Padding counted in bytes would add one
    // space instead of two and shift the rest of the line.
    EXPECT_EQ(CompletaEspacos("LINGUIÇA", 10), "LINGUIÇA  ");

    // In the file the code page gives one byte per character.
    open(61000, [&](TF_Romaneio_Detalhe& d) {
        const std::string arquivo = le(salva(d, "r.txt"));
        // The first line's length is not fixed here, so the second is found from the first line
        // break, skipping its two bytes.
        const std::size_t segunda = arquivo.find("\r\n") + 2;
        // The literal is split after \xC7 because a hex escape takes as many hex digits as follow,
        // and the next letter, A, is one.
        EXPECT_EQ(arquivo.substr(segunda, 20), std::string("LINGUI\xC7") + "A            ");
        // 168 and 165 characters, each line closed by CR LF. The second line would take 166 bytes
        // if the accented letter were written in UTF-8.
        EXPECT_EQ(arquivo.size(), 168u + 2 + 165 + 2);
    });
}

TEST_F(ArquivoArmazem, SavingWritesTheFileAndKeepsItsCopy) {
    open(61000, [&](TF_Romaneio_Detalhe& d) {
        ui.answerSaveFile(pasta.path().toStdString() + "/Romaneio61000.TXT");
        ui.answer(forms::mrOk);
        d.B_SalvarArquivo->click();
        EXPECT_EQ(ui.lastMessage().text, "Arquivo Gerado com Sucesso! ");
        const std::string arquivo = le(pasta.path().toStdString() + "/Romaneio61000.TXT");
        // Two lines of 165 characters plus CR LF. The copy kept in the database must have the same
        // length.
        EXPECT_EQ(arquivo.size(), 2u * 167);
        EXPECT_EQ(arquivo.substr(165, 2), "\r\n");
        EXPECT_EQ(text("SELECT LENGTH(ARQUIVO_GERADO) FROM ORVEX_VEN.ROMANEIO WHERE SEQUENCIAL_ROMANEIO = 61000"),
                  std::to_string(arquivo.size()));
        // QDir::Hidden makes the count include names that start with a dot, so a leftover
        // temporary file with such a name would be found too.
        EXPECT_EQ(QDir(pasta.path()).entryList(QDir::Files | QDir::Hidden).size(), 1) << "no temporary file left";

        // A target that cannot be written: named, and the kept copy untouched.
        exec("UPDATE ORVEX_VEN.ITEM_PEDIDO SET QUANTIDADE = 999 WHERE SEQUENCIAL_ITEM_PEDIDO = 61011");
        // The folder "falta" is never created, so the file cannot be opened for writing.
        const std::string invalido = pasta.path().toStdString() + "/falta/Romaneio61000.TXT";
        ui.answerSaveFile(invalido);
        ui.answer(forms::mrOk);
        d.B_SalvarArquivo->click();
        EXPECT_NE(ui.lastMessage().text.find(invalido), std::string::npos) << ui.lastMessage().text;
        EXPECT_EQ(ui.lastMessage().kind, forms::MsgKind::error);
        EXPECT_EQ(text("SELECT LENGTH(ARQUIVO_GERADO) FROM ORVEX_VEN.ROMANEIO WHERE SEQUENCIAL_ROMANEIO = 61000"),
                  std::to_string(arquivo.size()));

        // Not released for dispatch: refused before the dialog.
        f("EXPEDIDO").setAsInteger(0);
        // One answer is enough: the refusal is a single message box and no save path is asked for.
        ui.answer(forms::mrOk);
        d.B_SalvarArquivo->click();
        EXPECT_EQ(
            ui.lastMessage().text,
            "Para Salvar o Arquivo é necessário marcar a opção \"Liberar para Expedição\"! Por favor, verifique!");
    });
}

TEST_F(ArquivoArmazem, ALoadWithoutWarehouseOrdersKeepsAnEmptyFile) {
    // Cleared first, so that the length read at the end can come only from this save.
    exec("UPDATE ORVEX_VEN.ROMANEIO SET ARQUIVO_GERADO = NULL WHERE SEQUENCIAL_ROMANEIO = 61002");
    open(61002, [&](TF_Romaneio_Detalhe& d) {
        const std::string caminho = salva(d, "vazio.TXT");
        EXPECT_EQ(ui.lastMessage().text, "Arquivo Gerado com Sucesso! ");
        // Checked apart from the size, because the file has to be created even when there is
        // nothing to put in it.
        EXPECT_TRUE(std::filesystem::exists(caminho));
        EXPECT_EQ(std::filesystem::file_size(caminho), 0u);
        // NVL turns a null column into -1, which keeps "never saved" apart from "saved empty",
        // whose length is 0. The mail relies on that difference: it refuses a load whose column is
        // null.
        EXPECT_EQ(text("SELECT NVL(LENGTH(ARQUIVO_GERADO), -1) FROM ORVEX_VEN.ROMANEIO WHERE SEQUENCIAL_ROMANEIO = "
                       "61002"),
                  "0");
    });
}

// ---- the e-mail

class EmailArmazem : public ArquivoArmazem {
protected:
    // Attachments are made in a temporary folder of this test's own, so that
    // what is left there is this test's.
    void SetUp() override {
        ArquivoArmazem::SetUp();
        temporaria = pasta.path().toStdString() + "/tmp";
        std::filesystem::create_directory(temporaria);
        // The environment belongs to the whole process, so the former value is remembered for
        // TearDown. A null pointer means the variable was not set, which differs from being set to
        // an empty string.
        const char* antes = std::getenv("TMPDIR");
        tmpdirAntes = antes ? std::optional<std::string>(antes) : std::nullopt;
        ::setenv("TMPDIR", temporaria.c_str(), 1);
    }
    void TearDown() override {
        // Puts the variable back exactly as it was, removing it if it did not exist, so that later
        // tests in the process do not point at a deleted folder.
        if (tmpdirAntes) ::setenv("TMPDIR", tmpdirAntes->c_str(), 1);
        else ::unsetenv("TMPDIR");
        ArquivoArmazem::TearDown();
    }
    // Points company 1 at a sink and sets its two connection flags, given as 0 or 1. The sink must
    // exist already, since its port is known only then. The other mail settings keep their present
    // values.
    void configura(int porta, int autenticado, int ssl) {
        exec("UPDATE ORVEX_FIS.EMPRESA SET PORTA = " + std::to_string(porta) +
             ", UTILIZA_AUTENTICACAO_SERVIDOR = " + std::to_string(autenticado) +
             ", POSSUI_CONEXAO_SEGURA_SSL = " + std::to_string(ssl) + " WHERE CODIGO_EMPRESA = 1");
    }
    // A self-signed certificate for 127.0.0.1 in the temporary folder.
    std::pair<std::string, std::string> certificado() {
        const std::string c = pasta.path().toStdString() + "/c.pem", k = pasta.path().toStdString() + "/k.pem";
        // The address goes into subjectAltName as an IP entry because that is where TLS clients
        // look when they connect by address. With -nodes the key is written without a passphrase,
        // so it can be loaded unattended.
        const std::string comando = "openssl req -x509 -newkey rsa:2048 -nodes -keyout " + k + " -out " + c +
                                    " -days 1 -subj /CN=127.0.0.1 -addext subjectAltName=IP:127.0.0.1 2>/dev/null";
        // A pair of empty strings tells the caller that no certificate could be made, and the test
        // is then skipped.
        if (std::system(comando.c_str()) != 0) return {};
        return {c, k};
    }
    // Runs the mail button on load 61000 after saving its file; the error
    // shown when `falha`, else "" (nothing is shown on success).
    std::string envia(TF_Romaneio_Detalhe& d, bool falha) {
        // What gets mailed is the copy kept in the database, so the load is saved first to make
        // that copy current.
        salva(d, "Romaneio61000.TXT");
        // Counted after saving, so the save's own message is left out. The confirmation is then at
        // index `antes`, and an error, if one is expected, right after it.
        const std::size_t antes = ui.messages().size();
        ui.answer(forms::mrYes);
        if (falha) ui.answer(forms::mrOk);
        d.B_EnviarArquivo->click();
        EXPECT_EQ(ui.messages().at(antes).text,
                  "Deseja enviar o Arquivo referente ao Romaneio 61000 por e-mail ao Armazém?");
        EXPECT_EQ(ui.messages().at(antes).caption, "Atenção");
        // An exact count: an unexpected error, or a message shown on success, fails here as well.
        EXPECT_EQ(ui.messages().size(), antes + (falha ? 2 : 1));
        return falha ? ui.lastMessage().text : std::string();
    }
    // Folders of attachments left in the temporary folder.
    int anexosDeixados() const {
        // Counts entries whose name starts with "romaneio." and ignores others. Only the top level
        // of the folder is looked at.
        int n = 0;
        for (const auto& e : std::filesystem::directory_iterator(temporaria))
            if (e.path().filename().string().rfind("romaneio.", 0) == 0) ++n;
        return n;
    }
    std::string temporaria;
    std::optional<std::string> tmpdirAntes;
};

TEST_F(EmailArmazem, TheWarehouseGetsTheFileFromTheCompanysAddress) {
    // Created before configura, which needs its port.
    SmtpSink sink(SmtpSink::Options{});
    configura(sink.port(), 0, 0);
    open(61000, [&](TF_Romaneio_Detalhe& d) {
        EXPECT_EQ(envia(d, false), "");
        EXPECT_EQ(sink.mailFrom, "<faturamento@frigorificovaledorio.com.br>");
        EXPECT_EQ(sink.rcptTo, "<expedicao@armazem-paranagua.com.br>");
        EXPECT_NE(sink.data.find("Subject: Referente ao Romaneio 61000"), std::string::npos);
        EXPECT_NE(sink.data.find("Segue e-mail com o arquivo em anexo referente ao Romaneio 61000"), std::string::npos);
        // The attachment's name is in upper case, although the file was saved as
        // Romaneio61000.TXT.
        EXPECT_NE(sink.data.find("filename=\"ROMANEIO61000.TXT\""), std::string::npos) << sink.data;
        const std::string kept =
            text("SELECT ARQUIVO_GERADO FROM ORVEX_VEN.ROMANEIO WHERE SEQUENCIAL_ROMANEIO = 61000");
        // 57 bytes become exactly 76 base64 characters, a full MIME line without padding. A longer
        // piece would run into the line break of the encoded body and not be found.
        EXPECT_NE(sink.data.find(QByteArray::fromStdString(kept.substr(0, 57)).toBase64().toStdString().substr(0, 76)),
                  std::string::npos)
            << "the kept file, base64";
        // The server offered no authentication and the company does not ask for it, so no
        // credentials may have been sent.
        EXPECT_TRUE(sink.authPlain.empty());
        EXPECT_EQ(anexosDeixados(), 0) << "the attachment goes after the send";
        EXPECT_TRUE(std::filesystem::is_empty(temporaria));
    });
}

TEST_F(EmailArmazem, TheUsersOwnAddressAndAuthentication) {
    SmtpSink::Options comAutenticacao;
    comAutenticacao.advertiseAuth = true;
    SmtpSink sink(comAutenticacao);
    configura(sink.port(), 1, 0);
    // The sender is found from the database session's user: USER matches the employee's USERNAME,
    // whose ID_ENTIDADE leads to an e-mail of type 'TA'. The entity is inserted first because the
    // other two rows refer to it.
    exec("INSERT INTO ORVEX_VEN.ENTIDADE (ID_ENTIDADE, NOME, ATIVA) VALUES (61050, 'USUÁRIO DE TESTE', 1)");
    exec(
        "INSERT INTO ORVEX_RH.FUNCIONARIO (CODIGO_FUNCIONARIO, NOME, USERNAME, ID_ENTIDADE) "
        "VALUES (61050, 'USUÁRIO DE TESTE', USER, 61050)");
    exec(
        "INSERT INTO ORVEX_VEN.ENTIDADE_EMAIL (ID_ENTIDADE_EMAIL, ID_ENTIDADE, TIPO, E_MAIL) "
        "VALUES (61050, 61050, 'TA', 'usuario@frigorificovaledorio.com.br')");
    open(61000, [&](TF_Romaneio_Detalhe& d) {
        EXPECT_EQ(envia(d, false), "");
        EXPECT_EQ(sink.mailFrom, "<usuario@frigorificovaledorio.com.br>");
        // The sender is now the user, but the login is still the company's. AUTH PLAIN puts a NUL
        // before the user and another before the password, so the length is given explicitly: 1 +
        // 39 + 1 + 4 = 45. Without it the string would end at the first NUL.
        EXPECT_EQ(sink.authPlain, std::string("\0faturamento@frigorificovaledorio.com.br\0demo", 45));
    });
}

TEST_F(EmailArmazem, RefusalsChangeNothing) {
    SmtpSink::Options recusaDestino;
    recusaDestino.refuseRecipient = true;
    SmtpSink recusa(recusaDestino);
    configura(recusa.port(), 0, 0);
    // One way for the mail to fail. `preparo` is the SQL that brings it about, empty when nothing
    // needs changing, and `inicio` is compared as a prefix because the rest of the text is not
    // fixed here.
    struct Caso {
        const char* what;
        std::string preparo;
        std::string inicio;  // of the message shown
    };
    const std::string remetente = "ATENÇÃO! É necessário configurar os dados do E-mail do Remetente no\r\n";
    const Caso casos[] = {
        {"refused by the server", "", "ERRO NO ENVIO DO EMAIL, ERRO : "},
        // Each case keeps the faults of the ones before: the sender's are checked first.
        {"no recipient", "UPDATE ORVEX_VEN.ARMAZEM_EXPORTACAO SET E_MAIL = NULL",
         "ATENÇÃO! É necessário configurar o E-mail do Destinatário no Cadastro do Armazem. Por favor verifique."},
        {"no port", "UPDATE ORVEX_FIS.EMPRESA SET PORTA = NULL WHERE CODIGO_EMPRESA = 1", remetente},
        {"no user", "UPDATE ORVEX_FIS.EMPRESA SET PORTA = 25, MAIL_FATURAMENTO_SAIDA = NULL WHERE CODIGO_EMPRESA = 1",
         remetente},
        {"no warehouse", "UPDATE ORVEX_VEN.ROMANEIO SET ID_ARMAZEM_EXPORTACAO = NULL WHERE SEQUENCIAL_ROMANEIO = 61000",
         remetente},
    };
    // The order of the cases matters, as their changes add up. "no port" runs with the recipient
    // still null and must report the sender, and "no user" gives the port a value again so that
    // the user is what the sender lacks.
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.what);
        if (!c.preparo.empty()) exec(c.preparo);
        // The form is opened anew for each case, after its change has been made.
        open(61000, [&](TF_Romaneio_Detalhe& d) {
            const std::string mensagem = envia(d, true);
            EXPECT_EQ(anexosDeixados(), 0) << "no attachment left behind";
            EXPECT_EQ(mensagem.rfind(c.inicio, 0), 0u) << mensagem;
            EXPECT_EQ(ui.lastMessage().kind, forms::MsgKind::error);
            EXPECT_EQ(mensagem.find("demo"), std::string::npos) << "the password is never shown";
        });
    }
}

TEST_F(EmailArmazem, ALoadWithoutAKeptFileIsNotMailed) {
    SmtpSink sink(SmtpSink::Options{});
    configura(sink.port(), 0, 0);
    exec("UPDATE ORVEX_VEN.ROMANEIO SET ARQUIVO_GERADO = NULL WHERE SEQUENCIAL_ROMANEIO = 61000");
    open(61000, [&](TF_Romaneio_Detalhe& d) {
        try {
            // Called directly and not through envia, which would save the load first and so create
            // the kept file this test needs to be absent. The exception also arrives here instead
            // of in a message box.
            d.EnviaEmailArmazem();
            // Reached only if nothing was thrown.
            ADD_FAILURE() << "sent";
        } catch (const std::exception& e) {
            EXPECT_EQ(std::string(e.what()),
                      "ATENÇÃO! O arquivo do Romaneio 61000 ainda não foi gerado. Salve o arquivo antes de enviá-lo.");
        }
        // No sender was ever announced to the server, so the refusal came before any message was
        // started.
        EXPECT_TRUE(sink.mailFrom.empty());
    });
}

TEST_F(EmailArmazem, SecureConnectionIsRequiredAndItsCertificateVerified) {
    const auto [certificadoPem, chave] = certificado();
    if (certificadoPem.empty()) GTEST_SKIP() << "openssl could not make a certificate";
    {
        // Not offered by the server: nothing is sent in the clear.
        SmtpSink semTls(SmtpSink::Options{});
        configura(semTls.port(), 0, 1);
        open(61000, [&](TF_Romaneio_Detalhe& d) {
            // Just the fixed beginning is compared, since the reason after it comes from the
            // failed connection.
            EXPECT_EQ(envia(d, true).rfind("ERRO NO ENVIO DO EMAIL, ERRO : ", 0), 0u);
            EXPECT_TRUE(semTls.data.empty());
        });
    }
    {
        // Offered with a certificate nobody trusts: refused.
        SmtpSink::Options tls;
        tls.certificateFile = certificadoPem;
        tls.keyFile = chave;
        SmtpSink naoConfiavel(tls);
        configura(naoConfiavel.port(), 0, 1);
        open(61000, [&](TF_Romaneio_Detalhe& d) {
            EXPECT_EQ(envia(d, true).rfind("ERRO NO ENVIO DO EMAIL, ERRO : ", 0), 0u);
            EXPECT_TRUE(naoConfiavel.data.empty());
        });
    }
    {
        // Trusted: the message goes over TLS.
        SmtpSink::Options tls;
        tls.certificateFile = certificadoPem;
        tls.keyFile = chave;
        SmtpSink confiavel(tls);
        // The certificate signed itself, so naming it as the CA file is enough to make it trusted.
        // The variable is set for this one send and removed afterwards, so that the trust does not
        // reach other tests.
        configura(confiavel.port(), 0, 1);
        ::setenv("ORVEX_MAIL_CA_FILE", certificadoPem.c_str(), 1);
        open(61000, [&](TF_Romaneio_Detalhe& d) { EXPECT_EQ(envia(d, false), ""); });
        ::unsetenv("ORVEX_MAIL_CA_FILE");
        // A successful send alone would not show that the connection was encrypted, so the sink's
        // own record is checked.
        EXPECT_TRUE(confiavel.tlsUsed);
        EXPECT_NE(confiavel.data.find("Referente ao Romaneio 61000"), std::string::npos);
    }
}

}  // namespace
}  // namespace loads::test
