// A slip's output: preview, print, the PDF file and the pictures.
#include "banking/qzBoleto021.h"
#include "banking/qzBoleto104.h"
#include "banking/qzBoleto5.h"
#include "banking/qzBoleto5SemRegistro.h"
#include "banking/qzErros.h"
#include "banking/qzTitulo.h"
#include "platform/report/PreparedReport.h"
#include "platform/report/PreviewWindow.h"
#include "platform/report/Printers.h"
#include "platform/report/ReportViewer.h"

#include <QDateTime>
#include <QDir>
#include <QPainter>
#include <QPicture>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <cerrno>
#include <cmath>
#include <cstring>

namespace banking {

namespace {

// The user's own folder for slips inside the temporary folder: created with
// mode 0700, and refused when it is not a folder of ours or is a link.
QString PastaBoletos() {
    const QString pasta = QDir::tempPath() + QStringLiteral("/orvex-boletos-") + QString::number(geteuid());
    const QByteArray caminho = QFile::encodeName(pasta);
    if (mkdir(caminho.constData(), 0700) != 0 && errno != EEXIST)
        throw EqzCobranca(QStringLiteral("Não foi possível criar a pasta temporária %1: %2")
                              .arg(pasta, QString::fromLocal8Bit(std::strerror(errno))));
    struct stat estado {};
    if (lstat(caminho.constData(), &estado) != 0 || !S_ISDIR(estado.st_mode) || estado.st_uid != geteuid() ||
        (estado.st_mode & 077) != 0)
        throw EqzCobranca(QStringLiteral("A pasta temporária %1 não é segura: deve ser uma pasta do usuário, "
                                         "acessível só por ele")
                              .arg(pasta));
    return pasta + u'/';
}

// Writes the bytes into a new file of mode 0600, never through an existing link.
void GravarArquivo(const QString& nome, const QByteArray& dados) {
    const QByteArray caminho = QFile::encodeName(nome);
    const auto falha = [&](int erro) {
        return EqzCobranca(QStringLiteral("Não foi possível gravar o arquivo PDF %1: %2")
                               .arg(nome, QString::fromLocal8Bit(std::strerror(erro))));
    };
    const int arquivo = open(caminho.constData(), O_WRONLY | O_CREAT | O_TRUNC | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (arquivo < 0) throw falha(errno);
    qsizetype gravados = 0;
    while (gravados < dados.size()) {
        const ssize_t n = write(arquivo, dados.constData() + gravados, static_cast<size_t>(dados.size() - gravados));
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            const int erro = n < 0 ? errno : EIO;
            close(arquivo);
            throw falha(erro);
        }
        gravados += n;
    }
    if (fchmod(arquivo, 0600) != 0 || close(arquivo) != 0) throw falha(errno);
}

// Keeps only the characters that may stand in a file name.
QString ParaNomeDeArquivo(const QString& texto) {
    static const QString proibidos = QStringLiteral("/\\:*?\"<>|");
    QString limpo;
    for (QChar c : texto)
        if (!proibidos.contains(c) && c.unicode() >= 32) limpo += c;
    return limpo;
}

void Visualizar(TFormularioBoleto& boleto) {
    report::PreviewWindow* janela = forms::Form::create<report::PreviewWindow>(nullptr);
    struct Liberar {
        report::PreviewWindow* janela;
        ~Liberar() { forms::Component::destroy(janela); }
    } liberar{janela};
    if (boleto.PreviewPersonalizado) {
        janela->setBounds(0, 0, 500, 500);
        janela->viewer()->setZoom(report::ZoomMode::wholePage);
    }
    janela->preview(boleto);
}

void Imprimir(TFormularioBoleto& boleto) { report::printReport(*boleto.prepare(), boleto.Impressora); }

// The general form of the slip, filled and laid out.
struct BoletoGeral {
    std::unique_ptr<TBoleto> boleto;
    std::shared_ptr<report::PreparedReport> paginas;
};

// A page drawn as a picture of black and white pixels: drawn without
// smoothing, so that one-pixel rules and the bars stay whole, then every pixel
// set by a threshold, without dithering.
QImage PaginaPretoEBranco(const report::PreparedReport& paginas, int indice) {
    const QPicture& pagina = paginas.picture(indice);
    const QSize tamanho = paginas.pageSize();
    QImage imagem(tamanho, QImage::Format_RGB32);
    const int pontosPorMetro = int(std::lround(96.0 / 0.0254));
    imagem.setDotsPerMeterX(pontosPorMetro);
    imagem.setDotsPerMeterY(pontosPorMetro);
    imagem.fill(Qt::white);
    {
        QPainter pintor(&imagem);
        pintor.setRenderHint(QPainter::Antialiasing, false);
        pintor.setRenderHint(QPainter::TextAntialiasing, false);
        pintor.setRenderHint(QPainter::SmoothPixmapTransform, false);
        const double proprio = pagina.logicalDpiX() > 0 ? imagem.logicalDpiX() / double(pagina.logicalDpiX()) : 1.0;
        pintor.scale(1 / proprio, 1 / proprio);
        pintor.drawPicture(0, 0, pagina);
    }
    return imagem.convertToFormat(QImage::Format_Mono, Qt::MonoOnly | Qt::ThresholdDither);
}

}  // namespace

void SelecionarImpressoraPDF(TFormularioBoleto& ABoleto) {
    const report::PrinterSystem& impressoras = report::printerSystem();
    for (const std::string& nome : impressoras.printerNames()) {
        if (!QString::fromStdString(nome).toUpper().contains(QStringLiteral("PDF"))) continue;
        const std::string atual = ABoleto.Impressora.empty() ? impressoras.defaultPrinter() : ABoleto.Impressora;
        if (nome != atual) ABoleto.Impressora = nome;
        return;
    }
}

std::unique_ptr<TFormularioBoleto> TqzTitulo::CriarFormulario() {
    const QString& codigo = Cedente.ContaBancaria.Banco.Codigo();
    if (codigo == QStringLiteral("399") && CobrancaRegistrada == 0) {
        auto boleto = std::make_unique<TBoletoSemRegistro>();
        PreencherBoletoSemRegistro(*boleto);
        return boleto;
    }
    if (codigo == QStringLiteral("104")) {
        auto boleto = std::make_unique<TBoleto104>();
        PreencherBoleto104(*boleto);
        return boleto;
    }
    if (codigo == QStringLiteral("021")) {
        auto boleto = std::make_unique<TBoleto021>();
        PreencherBoleto021(*boleto);
        return boleto;
    }
    auto boleto = std::make_unique<TBoleto>();
    PreencherBoleto(*boleto);
    return boleto;
}

void TqzTitulo::Visualizar() {
    std::unique_ptr<TFormularioBoleto> boleto = CriarFormulario();
    banking::Visualizar(*boleto);
}

void TqzTitulo::Imprimir() {
    std::unique_ptr<TFormularioBoleto> boleto = CriarFormulario();
    banking::Imprimir(*boleto);
}

QString TqzTitulo::NomeArquivoPDF() const {
    QString digitos;
    for (QChar c : QDateTime::currentDateTime().toString(QStringLiteral("dd/MM/yyyy HH:mm:ss")))
        if (c.isDigit()) digitos += c;
    return QStringLiteral("Tit") + ParaNomeDeArquivo(NossoNumero) + ParaNomeDeArquivo(NumeroDocumento) + digitos +
           QStringLiteral(".pdf");
}

QString TqzTitulo::GerarPDF(const QString& Operacao, const QString& OrigemGeracao, QStringList& MensagemInstrucao) {
    const QString arquivo = PastaBoletos() + NomeArquivoPDF();
    std::unique_ptr<TFormularioBoleto> boleto = CriarFormulario();
    MensagemInstrucao = boleto->Componente<MemoBoleto>("txtInstrucoes").Linhas();
    // The export: the form's printer moves to a PDF printer unless the call
    // comes from an automatic run ("A"), then every page onto an A4 PDF page.
    if (OrigemGeracao != QStringLiteral("A")) SelecionarImpressoraPDF(*boleto);
    GravarArquivo(arquivo, boleto->prepare()->pdf());
    if (Operacao.startsWith(u'I')) banking::Imprimir(*boleto);
    else if (Operacao.startsWith(u'V')) banking::Visualizar(*boleto);
    return arquivo;
}

QImage TqzTitulo::ImagemBoleto() {
    TBoleto boleto;
    PreencherBoleto(boleto);
    return PaginaPretoEBranco(*boleto.prepare(), 0);
}

QImage TqzTitulo::ImagemFichaCompensacao() {
    TBoleto boleto;
    PreencherBoleto(boleto);
    const std::shared_ptr<report::PreparedReport> paginas = boleto.prepare();
    const MarcaPosicao& posicao = boleto.PosicaoCompensacao();
    const QImage pagina = PaginaPretoEBranco(*paginas, std::max(0, posicao.pagina() - 1));
    const int largura = pagina.width();
    const int altura = pagina.height();
    // From 5 pixels above the compensation form to the page's foot, the strip
    // x 35 to 762 widened to the whole width.
    const int topo = std::clamp(posicao.topo() - 5, 0, altura - 1);
    const QImage faixa = pagina.copy(QRect(35, topo, 762 - 35, altura - topo));
    return faixa.scaled(largura, altura - topo + 1, Qt::IgnoreAspectRatio, Qt::FastTransformation)
        .convertToFormat(QImage::Format_Mono, Qt::MonoOnly | Qt::ThresholdDither);
}

}  // namespace banking
