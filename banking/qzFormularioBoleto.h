#pragma once
// What the four slip forms share: the report with its four parts (delivery
// receipt, payer's receipt, registration form, compensation form), the
// components built from layout tables, the rulings, the banks' logos, and the
// lookup of a component by name.
#include "platform/report/Report.h"

#include <QImage>
#include <QString>

#include <span>
#include <stdexcept>
#include <string>
#include <vector>

namespace banking {

enum class TipoComponente { rotulo, memo, imagem, figura, tracejado };

// One component of a layout table: position and size in 96-dpi pixels from
// the part's corner, the font as a pixel height (0: none), the alignment
// ('L', 'C', 'R') and the design text.
struct ComponenteBoleto {
    const char* nome;
    TipoComponente tipo;
    int esquerda;
    int topo;
    int largura;
    int altura;
    int fonte;
    bool negrito;
    char alinhamento;
    const char* texto;
};

// A bank's logo image in a part; stretched to its box or at natural size.
struct LogoBoleto {
    const char* nome;
    const char* banco;
    int esquerda;
    int topo;
    int largura;
    int altura;
    bool esticada;
};

// A 1-pixel rule: horizontal at `posicao` from x `de` to `ate`, or vertical at
// x `posicao` from y `de` to `ate`.
struct RegraBoleto {
    bool vertical;
    int posicao;
    int de;
    int ate;
};

// A text of fixed size: it never grows its box, and what does not fit in the
// box is cut at its edges.
class TextoBoleto : public report::Label {
public:
    using report::Label::Label;
};

// A multi-line text of fixed size that shows only the whole lines that fit.
class MemoBoleto : public report::Memo {
public:
    using report::Memo::Memo;
    // The lines held, one per text line (cleared by an empty list).
    QStringList Linhas() const;
    void DefinirLinhas(const QStringList& linhas);
    // How many wrapped lines fit in the box.
    int LinhasQueCabem() const;
    void draw(QPainter& painter, const QRect& box, const report::PrintContext& context) const override;
};

// An item that takes no room and notes where its band was last drawn: the
// page (from 1) and the band's top in the page's pixels.
class MarcaPosicao : public report::Item {
public:
    explicit MarcaPosicao(std::string name) : Item(std::move(name)) { setBounds(0, 0, 0, 0); }
    void draw(QPainter&, const QRect& box, const report::PrintContext& context) const override {
        pagina_ = context.pageNumber;
        topo_ = box.top();
    }
    int pagina() const { return pagina_; }
    int topo() const { return topo_; }

private:
    mutable int pagina_ = 0;
    mutable int topo_ = 0;
};

// A neutral logo of our own: the bank's code and short name on a white box.
QImage LogoBanco(const QString& codigoBanco, int largura, int altura);

// The web address printed after the ombudsman number of bank 104's form: the
// installation setting "cobranca/endereco_ouvidoria_caixa" of the settings
// file ($XDG_CONFIG_HOME/orvex/orvex.conf), empty when unset.
QString EnderecoOuvidoriaCaixa();
// Replaces the setting for this process (tests, callers with their own source).
void DefinirEnderecoOuvidoriaCaixa(const QString& endereco);

class TFormularioBoleto : public report::Report {
public:
    TFormularioBoleto();

    report::Band* QRBandComprovanteEntrega = nullptr;
    report::Band* QRSubDetail1 = nullptr;
    report::Band* QRFichaRegistro = nullptr;
    report::Band* bandDetalhe = nullptr;

    // The component of that name in any part; std::logic_error when the form has none.
    template <class T = report::Item>
    T& Componente(const std::string& nome) const {
        report::Item* item = Procurar(nome);
        T* tipado = dynamic_cast<T*>(item);
        if (!tipado) throw std::logic_error("O formulário não tem o componente " + nome);
        return *tipado;
    }
    report::Item* Procurar(const std::string& nome) const;
    bool Tem(const std::string& nome) const { return Procurar(nome) != nullptr; }
    TextoBoleto& Texto(const std::string& nome) const { return Componente<TextoBoleto>(nome); }
    report::Image& Imagem(const std::string& nome) const { return Componente<report::Image>(nome); }

    // The page and top where a part was drawn by the last layout (page 0: not drawn).
    const MarcaPosicao& Posicao(const report::Band& parte) const;
    const MarcaPosicao& PosicaoCompensacao() const { return Posicao(*bandDetalhe); }

    // The preview's start: normal window at 0, 0 of 500 x 500 pixels, the whole
    // page in view, PDF offered first when saving (forms that set it).
    bool PreviewPersonalizado = false;
    // The printer the form prints on; empty: the system's default printer.
    std::string Impressora;

    // Removes a component; std::logic_error when the form has none.
    void Remover(const std::string& nome);
    // A new text in place of a component, under another name, with its box, font, alignment and text.
    TextoBoleto& Renomear(const std::string& nome, const std::string& novoNome);
    // Removes the rules of a part lying at this x (vertical) or y (horizontal).
    void RemoverRegras(report::Band& parte, bool vertical, int posicao);

    // A logo image and the bank whose logo it holds.
    struct Logo {
        report::Image* imagem;
        QString banco;
    };
    // The logo images of a part, in the order they were built.
    std::vector<Logo> Logos(const report::Band& parte) const;

protected:
    void Construir(report::Band& parte, std::span<const ComponenteBoleto> componentes);
    void Construir(report::Band& parte, std::span<const LogoBoleto> logos);
    void Regras(report::Band& parte, std::span<const RegraBoleto> regras);
    // A part's rules, its components and its logos (above the name label,
    // except those that print below it). The rules go first: page pictures
    // played back after many clipped texts may lose the thin lines drawn last.
    void ConstruirParte(report::Band& parte, std::span<const ComponenteBoleto> componentes,
                        std::span<const LogoBoleto> logos, std::span<const RegraBoleto> regras);
    static report::Item& Adicionar(report::Band& parte, const ComponenteBoleto& componente);

private:
    std::vector<Logo> logos_;
    int regras_ = 0;
};

// Points the form's printer at the first installed printer whose upper-cased
// name holds "PDF", when there is one and it is not already the form's.
void SelecionarImpressoraPDF(TFormularioBoleto& ABoleto);

}  // namespace banking
