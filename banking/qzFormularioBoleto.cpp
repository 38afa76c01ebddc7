/*
 * Builds the slip report from layout tables and lets callers find, rename, remove and reposition
 * its components by name. The constructor creates the four bands with a position marker in each;
 * ConstruirParte then fills a band with rules, logos and components in an order that decides what
 * lies on top. Logo images are also recorded in logos_, so that filling code can later switch them
 * by bank. The file also draws the logos, fits memo text to whole lines and reads the ombudsman
 * address setting.
 */
#include "banking/qzFormularioBoleto.h"

#include <QDir>
#include <QFontMetricsF>
#include <QHash>
#include <QPainter>
#include <QPicture>
#include <QSettings>

#include <algorithm>
#include <cmath>
#include <optional>

namespace banking {

namespace {

// Room at both sides of a text, as the report layer leaves it.
constexpr int kMargemTexto = 2;

// LinhasQueCabem and draw both measure against this one picture device, so the number of lines
// that fit and the distance between them agree whatever device is being painted.
QFontMetricsF MetricasPagina(const QFont& fonte) {
    static QPicture dispositivo;
    return QFontMetricsF(fonte, &dispositivo);
}

// Short names printed on the neutral logos.
QString NomeCurto(const QString& codigo) {
    static const QHash<QString, QString> nomes = {
        {QStringLiteral("021"), QStringLiteral("BANESTES")}, {QStringLiteral("033"), QStringLiteral("SANTANDER")},
        {QStringLiteral("104"), QStringLiteral("CAIXA")},    {QStringLiteral("212"), QStringLiteral("ORIGINAL")},
        {QStringLiteral("224"), QStringLiteral("FIBRA")},    {QStringLiteral("246"), QStringLiteral("ABC")},
        {QStringLiteral("329"), QStringLiteral("QI SCD")},   {QStringLiteral("341"), QStringLiteral("ITAÚ")},
        {QStringLiteral("356"), QStringLiteral("REAL")},     {QStringLiteral("399"), QStringLiteral("HSBC")},
        {QStringLiteral("457"), QStringLiteral("UY3")},      {QStringLiteral("604"), QStringLiteral("INDUSTRIAL")},
        {QStringLiteral("643"), QStringLiteral("PINE")},     {QStringLiteral("653"), QStringLiteral("VOITER")},
        {QStringLiteral("707"), QStringLiteral("DAYCOVAL")}, {QStringLiteral("748"), QStringLiteral("SICREDI")},
        {QStringLiteral("756"), QStringLiteral("SICOOB")}};
    // A bank outside the table is shown by its code, so its logo carries the code twice.
    return nomes.value(codigo, codigo);
}

// Any letter other than 'C' and 'R' aligns left, 'L' included.
report::Alignment Alinhamento(char a) {
    switch (a) {
    case 'C': return report::Alignment::center;
    case 'R': return report::Alignment::right;
    default: return report::Alignment::left;
    }
}

// The optional tells "not read yet" from "set to an empty address"; a plain string could not, and
// an empty setting would be read again on every call.
std::optional<QString>& EnderecoOuvidoriaDefinido() {
    static std::optional<QString> endereco;
    return endereco;
}

}  // namespace

QStringList MemoBoleto::Linhas() const {
    // Splitting an empty text would give a list with one empty line, so the empty case is answered
    // first.
    if (text().empty()) return {};
    return QString::fromStdString(text()).split(u'\n');
}

// Lines are joined with a line feed, so an entry that itself holds one comes back from Linhas as
// two.
void MemoBoleto::DefinirLinhas(const QStringList& linhas) { setText(linhas.join(u'\n').toStdString()); }

int MemoBoleto::LinhasQueCabem() const {
    const double altura = MetricasPagina(font().qfont()).lineSpacing();
    // The half pixel absorbs fractional line spacing: at 15.1 pixels a line, a box 45 high gives
    // 45.5 / 15.1 = 3.01, so 3 lines, where 45 / 15.1 would give 2. At least one line is shown
    // even in a box lower than a line.
    return std::max(1, static_cast<int>(std::floor((height() + 0.5) / altura)));
}

void MemoBoleto::draw(QPainter& painter, const QRect& box, const report::PrintContext&) const {
    if (!transparent()) painter.fillRect(box, Qt::white);
    const QStringList quebradas = lines();
    if (quebradas.isEmpty()) return;
    const QFont fonte = font().qfont();
    const double altura = MetricasPagina(fonte).lineSpacing();
    const int cabem = std::min<int>(LinhasQueCabem(), quebradas.size());
    // Only whole lines, each wrapped to the width: nothing passes the box.
    painter.setFont(fonte);
    painter.setPen(Qt::black);
    for (int i = 0; i < cabem; ++i) {
        // Rows are placed at fractional multiples of the spacing, so rounding does not add up down
        // the memo. TextDontClip leaves glyphs whole at the row's edges; the limit in `cabem` is
        // what keeps further lines from being drawn.
        const QRectF linha(box.left() + kMargemTexto, box.top() + i * altura, box.width() - 2 * kMargemTexto, altura);
        painter.drawText(linha, alignmentFlags() | Qt::AlignTop | Qt::TextSingleLine | Qt::TextDontClip, quebradas[i]);
    }
}

// Drawn once per bank and size and then kept for the life of the process, under a key such as
// "341/120x30". The size is part of the key because the same bank appears in boxes of different
// sizes, and the drawing depends on the size.
QImage LogoBanco(const QString& codigoBanco, int largura, int altura) {
    static QHash<QString, QImage> feitas;
    const QString chave = QStringLiteral("%1/%2x%3").arg(codigoBanco).arg(largura).arg(altura);
    if (auto achada = feitas.constFind(chave); achada != feitas.constEnd()) return *achada;
    QImage logo(std::max(1, largura), std::max(1, altura), QImage::Format_RGB32);
    logo.fill(Qt::white);
    {
        // The inner block ends the painter before the image is stored and returned; a QImage
        // should not be shared while a painter is still active on it.
        QPainter pintor(&logo);
        pintor.setRenderHint(QPainter::TextAntialiasing);
        pintor.setPen(QPen(Qt::black, 1));
        pintor.drawRect(0, 0, logo.width() - 1, logo.height() - 1);
        // The black code box is square unless that would take over a third of the width. A 120 x
        // 30 logo gets a box of min(26, 40) = 26, code digits of min(15, 13) = 13 pixels, and the
        // name centred in the 88 pixels from x = 30.
        const int caixaCodigo = std::min(logo.height() - 4, logo.width() / 3);
        pintor.fillRect(2, 2, caixaCodigo, logo.height() - 4, Qt::black);
        QFont fonte(QStringLiteral("Arial"));
        fonte.setBold(true);
        fonte.setPixelSize(std::max(6, std::min(logo.height() / 2, caixaCodigo / 2)));
        pintor.setFont(fonte);
        pintor.setPen(Qt::white);
        pintor.drawText(QRect(2, 2, caixaCodigo, logo.height() - 4), Qt::AlignCenter, codigoBanco);
        fonte.setPixelSize(std::max(6, logo.height() * 9 / 20));
        pintor.setFont(fonte);
        pintor.setPen(Qt::black);
        pintor.drawText(QRect(caixaCodigo + 4, 0, logo.width() - caixaCodigo - 6, logo.height()), Qt::AlignCenter,
                        NomeCurto(codigoBanco));
    }
    feitas.insert(chave, logo);
    return logo;
}

// The settings file is read on the first call and the answer kept, so later edits of the file do
// not show in a running process. An address set beforehand through DefinirEnderecoOuvidoriaCaixa
// means the file is not read at all.
QString EnderecoOuvidoriaCaixa() {
    std::optional<QString>& definido = EnderecoOuvidoriaDefinido();
    if (!definido) {
        QString pasta = qEnvironmentVariable("XDG_CONFIG_HOME");
        // An empty XDG_CONFIG_HOME counts as unset, and the user's .config directory takes its
        // place.
        if (pasta.isEmpty()) pasta = QDir::homePath() + QStringLiteral("/.config");
        const QSettings arquivo(pasta + QStringLiteral("/orvex/orvex.conf"), QSettings::IniFormat);
        definido = arquivo.value(QStringLiteral("cobranca/endereco_ouvidoria_caixa")).toString();
    }
    return *definido;
}

// An empty address is a setting too: it stops the file from being read afterwards.
void DefinirEnderecoOuvidoriaCaixa(const QString& endereco) { EnderecoOuvidoriaDefinido() = endereco; }

TFormularioBoleto::TFormularioBoleto() {
    page().setMargins(10, 10, 5, 0);
    QRBandComprovanteEntrega = &addBand(report::BandKind::title, "QRBandComprovanteEntrega");
    QRSubDetail1 = &addBand(report::BandKind::subDetail, "QRSubDetail1");
    QRFichaRegistro = &addBand(report::BandKind::subDetail, "QRFichaRegistro");
    bandDetalhe = &addBand(report::BandKind::summary, "bandDetalhe");
    QRBandComprovanteEntrega->setHeight(187);
    QRSubDetail1->setHeight(367);
    QRFichaRegistro->setHeight(339);
    bandDetalhe->setHeight(378);
    // Each band gets a marker named after it. Posicao rebuilds that name to find the marker, so
    // the prefix must stay the same in both places.
    for (report::Band* parte : {QRBandComprovanteEntrega, QRSubDetail1, QRFichaRegistro, bandDetalhe})
        parte->add<MarcaPosicao>("marca" + parte->name());
}

const MarcaPosicao& TFormularioBoleto::Posicao(const report::Band& parte) const {
    return Componente<MarcaPosicao>("marca" + parte.name());
}

// Searches the bands in order and returns the first match, so a name used in two bands would reach
// only the first. The part suffixes of component names keep them apart.
report::Item* TFormularioBoleto::Procurar(const std::string& nome) const {
    for (const auto& parte : bands())
        if (report::Item* item = parte->findItem(nome)) return item;
    return nullptr;
}

void TFormularioBoleto::Remover(const std::string& nome) {
    report::Item& item = Componente(nome);
    // logos_ holds bare pointers to the images, so the entry goes before the item leaves its band;
    // otherwise Logos would follow a pointer to a removed image. For items that are not logos
    // nothing matches.
    std::erase_if(logos_, [&](const Logo& logo) { return logo.imagem == &item; });
    item.band()->remove(item);
}

TextoBoleto& TFormularioBoleto::Renomear(const std::string& nome, const std::string& novoNome) {
    TextoBoleto& velho = Texto(nome);
    report::Band& parte = *velho.band();
    // The new text is created while the old one still exists, because its properties are read from
    // the old one. References to the old text must not be used after this call; use the returned
    // one.
    TextoBoleto& novo = parte.add<TextoBoleto>(novoNome, velho.caption());
    novo.setBounds(velho.left(), velho.top(), velho.width(), velho.height());
    novo.setFont(velho.font());
    novo.setAlignment(velho.alignment());
    novo.setTransparent(velho.transparent());
    parte.remove(velho);
    return novo;
}

void TFormularioBoleto::RemoverRegras(report::Band& parte, bool vertical, int posicao) {
    // Matches are collected first and removed afterwards, since removing inside the loop would
    // change the list being walked.
    std::vector<report::Item*> achadas;
    for (const auto& item : parte.items()) {
        auto* linha = dynamic_cast<report::Line*>(item.get());
        // Dotted lines come from the component tables (TipoComponente::tracejado), not from the
        // rulings, and stay.
        if (!linha || linha->dotted()) continue;
        if (vertical && linha->shape() == report::Line::Shape::vertical && linha->left() == posicao)
            achadas.push_back(linha);
        if (!vertical && linha->shape() == report::Line::Shape::horizontal && linha->top() == posicao)
            achadas.push_back(linha);
    }
    for (report::Item* linha : achadas) parte.remove(*linha);
}

std::vector<TFormularioBoleto::Logo> TFormularioBoleto::Logos(const report::Band& parte) const {
    std::vector<Logo> daParte;
    for (const Logo& logo : logos_)
        if (logo.imagem->band() == &parte) daParte.push_back(logo);
    return daParte;
}

// Creates one item from a table row. Labels and memos share the font, alignment and transparency
// settings; the two image kinds differ only in whether the picture is stretched to the box. Bounds
// are set at the end for every kind alike.
report::Item& TFormularioBoleto::Adicionar(report::Band& parte, const ComponenteBoleto& c) {
    report::Item* item = nullptr;
    switch (c.tipo) {
    case TipoComponente::rotulo:
    case TipoComponente::memo: {
        report::TextItem* texto = nullptr;
        if (c.tipo == TipoComponente::memo) {
            MemoBoleto& memo = parte.add<MemoBoleto>(c.nome);
            memo.setText(c.texto);
            texto = &memo;
        } else {
            texto = &parte.add<TextoBoleto>(c.nome, c.texto);
        }
        texto->setFont(report::Font::pixels(c.fonte, c.negrito));
        texto->setAlignment(Alinhamento(c.alinhamento));
        // Texts print without a background of their own: several designed
        // boxes reach into the caption below them, and an opaque box would
        // wipe that caption out.
        texto->setTransparent(true);
        item = texto;
        break;
    }
    case TipoComponente::imagem:
    case TipoComponente::figura: {
        report::Image& imagem = parte.add<report::Image>(c.nome);
        imagem.setStretch(c.tipo == TipoComponente::figura);
        item = &imagem;
        break;
    }
    case TipoComponente::tracejado: {
        report::Line& linha = parte.add<report::Line>(c.nome);
        linha.setDotted(true);
        item = &linha;
        break;
    }
    }
    item->setBounds(c.esquerda, c.topo, c.largura, c.altura);
    return *item;
}

void TFormularioBoleto::Construir(report::Band& parte, std::span<const ComponenteBoleto> componentes) {
    for (const ComponenteBoleto& c : componentes) Adicionar(parte, c);
}

void TFormularioBoleto::Construir(report::Band& parte, std::span<const LogoBoleto> logos) {
    for (const LogoBoleto& l : logos) {
        report::Image& imagem = parte.add<report::Image>(l.nome);
        imagem.setBounds(l.esquerda, l.topo, l.largura, l.altura);
        imagem.setStretch(l.esticada);
        // The picture is drawn at the box's own size, so stretching has nothing to scale here. The
        // bank code is recorded with the image because the image itself does not tell whose logo
        // it holds.
        imagem.setPicture(LogoBanco(QString::fromLatin1(l.banco), l.largura, l.altura));
        logos_.push_back({&imagem, QString::fromLatin1(l.banco)});
    }
}

void TFormularioBoleto::ConstruirParte(report::Band& parte, std::span<const ComponenteBoleto> componentes,
                                       std::span<const LogoBoleto> logos, std::span<const RegraBoleto> regras) {
    // The bank-399 logo of the delivery receipt and the bank-212 logo of the
    // compensation form lie under their name labels.
    const auto abaixo = [](const LogoBoleto& logo) {
        const std::string nome = logo.nome;
        return nome == "imgNomeBancoEntrega" || nome == "imgNomeBancoOriginal3";
    };
    // Later items print over earlier ones, so the order is rules, the two logos that lie under
    // their name labels, the components, and last the remaining logos.
    Regras(parte, regras);
    for (const LogoBoleto& logo : logos)
        if (abaixo(logo)) Construir(parte, std::span(&logo, 1));
    Construir(parte, componentes);
    for (const LogoBoleto& logo : logos)
        if (!abaixo(logo)) Construir(parte, std::span(&logo, 1));
}

void TFormularioBoleto::Regras(report::Band& parte, std::span<const RegraBoleto> regras) {
    for (const RegraBoleto& r : regras) {
        // The counter runs across all bands of the form, so each rule gets its own name, such as
        // "QRSubDetail1_regra12".
        const std::string nome = parte.name() + "_regra" + std::to_string(++regras_);
        if (r.vertical) {
            report::Line& linha = parte.add<report::Line>(nome, report::Line::Shape::vertical);
            // Both ends belong to the rule: from 10 to 20 it is 11 pixels long.
            linha.setBounds(r.posicao, r.de, 1, r.ate - r.de + 1);
        } else {
            report::Line& linha = parte.add<report::Line>(nome, report::Line::Shape::horizontal);
            linha.setBounds(r.de, r.posicao, r.ate - r.de + 1, 1);
        }
    }
}

}  // namespace banking
