/*
 * Shows a job's pages in a scrolling window and reports whether the user wants them printed. The
 * form passes the job to its scrolling control, which passes it to the drawing widget; that widget
 * keeps a copy, sizes itself to hold the whole stack of pages and repaints. Horizontal positions
 * come from the same function the raw output uses, so both place texts alike. The modal result of
 * the window becomes the answer.
 */
#include "platform/textprint/TextPreview.h"

#include "platform/forms/Button.h"
#include "platform/forms/Containers.h"

#include <QPainter>
#include <QScrollArea>
#include <QString>
#include <QWidget>

namespace textprint {
namespace {

constexpr double kDotsPerInch = 96.0;
constexpr int kGap = 16;

// All the pages of a job, drawn as on paper.
class PagesWidget : public QWidget {
public:
    // The job is copied, so later repaints do not depend on the caller's object. A page of 80
    // columns at 10 per inch and 66 lines at 6 per inch measures 768 + 24 by 1056 + 24 pixels; two
    // such pages need a height of 2 * (1080 + 16) + 16 = 2208. The scroll area does not resize the
    // widget, so this size decides how far it scrolls.
    void setJob(const TextJob& job) {
        job_ = job;
        const PageGeometry& g = job_.geometry;
        pageWidth_ = int(double(g.columns) / g.charactersPerInch * kDotsPerInch) + 2 * kMargin;
        pageHeight_ = int(double(g.lines) / g.linesPerInch * kDotsPerInch) + 2 * kMargin;
        const int count = int(job_.pages.size());
        resize(pageWidth_ + 2 * kGap, count * (pageHeight_ + kGap) + kGap);
        update();
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.fillRect(rect(), QColor(0x80, 0x80, 0x80));
        const PageGeometry& g = job_.geometry;
        const double lineHeight = kDotsPerInch / g.linesPerInch;
        QFont font("DejaVu Sans Mono");
        font.setStyleHint(QFont::Monospace);
        font.setFixedPitch(true);
        for (std::size_t p = 0; p < job_.pages.size(); ++p) {
            const int top = kGap + int(p) * (pageHeight_ + kGap);
            painter.fillRect(QRect(kGap, top, pageWidth_, pageHeight_), Qt::white);
            painter.setPen(Qt::black);
            // The outline is drawn one pixel beyond the given width and height, hence the - 1.
            painter.drawRect(QRect(kGap, top, pageWidth_ - 1, pageHeight_ - 1));
            for (const PlacedText& placed : job_.pages[p].texts) {
                const double advance = kDotsPerInch / placed.charactersPerInch;
                // The smaller limit wins, so glyphs fit both their pitch and their line. At 6
                // lines per inch, 10 characters per inch give min(15.36, 12.8), so 12 pixels; 17
                // per inch give about 9.
                font.setPixelSize(std::max(6, int(std::min(advance * 1.6, lineHeight * 0.8))));
                painter.setFont(font);
                const double left = kGap + kMargin + horizontalPosition(g, placed) * kDotsPerInch / 60.0;
                const double baseline = top + kMargin + placed.line * lineHeight - lineHeight * 0.25;
                const std::u32string characters = QString::fromStdString(placed.text).toStdU32String();
                for (std::size_t i = 0; i < characters.size(); ++i) {
                    const char32_t c = characters[i];
                    // Each character is drawn by itself at a multiple of the pitch, because the
                    // font's own advance need not match it.
                    painter.drawText(QPointF(left + double(i) * advance, baseline), QString::fromUcs4(&c, 1));
                }
            }
        }
    }

private:
    static constexpr int kMargin = 12;
    TextJob job_;
    int pageWidth_ = 0;
    int pageHeight_ = 0;
};

class PagesControl : public forms::Control {
public:
    PagesControl(forms::Component* owner, forms::Control* parent)
        : Control(owner, parent, new QScrollArea(), "Paginas") {
        pages_ = new PagesWidget;
        // The scroll area takes ownership of the widget; pages_ is only a pointer for reaching it.
        area()->setWidget(pages_);
        area()->setWidgetResizable(false);
        area()->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    }
    std::string className() const override { return "TRDprintPages"; }
    void setJob(const TextJob& job) { pages_->setJob(job); }

private:
    // The cast relies on the constructor having passed a QScrollArea to the base class.
    QScrollArea* area() const { return static_cast<QScrollArea*>(widget()); }
    PagesWidget* pages_;
};

}  // namespace

TextPreview::TextPreview(forms::Component* owner, std::string name) : Form(owner, std::move(name)) {
    setCaption("Visualização");
    setBounds(0, 0, 1000, 720);
    buttons_ = new forms::Panel(this, this, "PanelBotoes");
    buttons_->setAlign(forms::Align::top);
    buttons_->setBounds(0, 0, 1000, 36);
    print_ = new forms::Button(this, buttons_, "B_Imprimir", "&Imprimir");
    print_->setBounds(8, 5, 100, 26);
    print_->setModalResult(forms::mrOk);
    close_ = new forms::Button(this, buttons_, "B_Fechar", "&Fechar");
    close_->setBounds(116, 5, 100, 26);
    close_->setModalResult(forms::mrCancel);
    close_->setCancel(true);
    pages_ = new PagesControl(this, this);
    pages_->setAlign(forms::Align::client);
}

void TextPreview::setJob(const TextJob& job) {
    setCaption(job.title.empty() ? "Visualização" : "Visualização - " + job.title);
    // The header knows this member only as a forms::Control, since PagesControl is local to this
    // file; the constructor must go on storing a PagesControl here for the cast to hold.
    static_cast<PagesControl*>(pages_)->setJob(job);
}

bool TextPreview::preview(const TextJob& job) {
    setJob(job);
    // Any result other than mrOk, not just the close button's, counts as a no.
    return showModal() == forms::mrOk;
}

}  // namespace textprint
