/*
 * Lays banded reports out onto pages and draws the items in them. render() runs a Layout, which
 * takes a painter for each page from a PageSink, moves a vertical position down the sheet and
 * draws the bands there; a band gives each enabled item its box. PictureSink collects the pages
 * for prepare(), while PdfSink writes them straight to a file. Data items read the current row of
 * their dataset, so Layout moves the datasets while bands print and puts them back afterwards. A
 * band is measured just before it is drawn and after its before-print handler, because its height
 * can depend on both the row and the handler.
 */
#include "platform/report/Report.h"

#include "platform/core/ScopeGuard.h"
#include "platform/db/Dataset.h"
#include "platform/db/Field.h"
#include "platform/report/PreparedReport.h"
#include "platform/report/Printers.h"

#include <QFontMetrics>
#include <QPageLayout>
#include <QPainter>
#include <QPdfWriter>
#include <QPicture>
#include <QStringList>

#include <algorithm>
#include <cmath>
#include <stdexcept>
#include <vector>

namespace report {

namespace {

constexpr double kPixelsPerMm = 96.0 / 25.4;
constexpr double kA4WidthMm = 210.0;
constexpr double kA4HeightMm = 297.0;
constexpr int kTextPadding = 2;
constexpr int kAccentRoom = 3;

QColor colorOf(unsigned rgb) { return QColor::fromRgb(QRgb(0xFF000000u | rgb)); }

// Keeps what is drawn while it lives inside a box. A page picture records no
// save and restore: a restore back to "no clip" goes in as an empty clip
// region, which the picture's playback takes for a clip that cuts away
// everything drawn after it. Where no clip is set around the item, the clip
// is set and switched off again instead, which plays back as recorded.
class BoxClip {
public:
    BoxClip(QPainter& painter, const QRect& box) : painter_(painter), nested_(painter.hasClipping()) {
        if (nested_) {
            painter_.save();
            painter_.setClipRect(box, Qt::IntersectClip);
        } else {
            painter_.setClipRect(box);
        }
    }
    ~BoxClip() {
        if (nested_) painter_.restore();
        else painter_.setClipping(false);
    }
    BoxClip(const BoxClip&) = delete;
    BoxClip& operator=(const BoxClip&) = delete;

private:
    QPainter& painter_;
    // Whether a clip was active before this one. It is read before the box is set, as afterwards
    // the painter reports clipping in both cases.
    bool nested_;
};

}  // namespace

int mmToPixels(double mm) { return static_cast<int>(std::lround(mm * kPixelsPerMm)); }

// ---- Font, PageSetup ----

Font Font::pixels(int height, bool bold) {
    Font font;
    font.pixelHeight = height;
    font.bold = bold;
    return font;
}

Font Font::points(double points, bool bold) {
    Font font;
    font.setPoints(points);
    font.bold = bold;
    return font;
}

// A point is 1/72 inch: 8 points give 8 * 96 / 72 = 10.67, so 11 pixels. The result is at least 1.
void Font::setPoints(double points) { pixelHeight = std::max(1, static_cast<int>(std::lround(points * 96.0 / 72.0))); }

QFont Font::qfont() const {
    // A report draws a few fonts many thousand times: each is made once and
    // shared (a QFont copy shares its data).
    struct Made {
        std::string family;
        int pixelHeight;
        bool bold;
        bool italic;
        QFont font;
    };
    // Each thread has its own list, so no lock is needed, and entries stay until the thread ends.
    // The colour is not part of the key, as it goes to the pen and not to the font.
    thread_local std::vector<Made> made;
    for (const Made& m : made)
        if (m.pixelHeight == pixelHeight && m.bold == bold && m.italic == italic && m.family == family) return m.font;
    QFont font(QString::fromStdString(family));
    font.setPixelSize(std::max(1, pixelHeight));
    font.setBold(bold);
    font.setItalic(italic);
    made.push_back({family, pixelHeight, bold, italic, font});
    return font;
}

void PageSetup::setMargins(double left, double right, double top, double bottom) {
    leftMm = left;
    rightMm = right;
    topMm = top;
    bottomMm = bottom;
}

// An upright sheet is 794 x 1123 pixels, from 793.7 and 1122.5 before rounding; landscape swaps
// the two.
QSize PageSetup::pagePixels() const {
    const QSize portrait(mmToPixels(kA4WidthMm), mmToPixels(kA4HeightMm));
    return orientation == Orientation::portrait ? portrait : portrait.transposed();
}

// Margins of 10 mm take 38 pixels at each side, which leaves 718 x 1047 on a portrait page.
// Margins larger than the sheet give a size of 0, not a negative one.
QRect PageSetup::printableRect() const {
    const QSize size = pagePixels();
    const int left = mmToPixels(leftMm);
    const int top = mmToPixels(topMm);
    return QRect(left, top, std::max(0, size.width() - left - mmToPixels(rightMm)),
                 std::max(0, size.height() - top - mmToPixels(bottomMm)));
}

// ---- Items ----

Item::Item(std::string name) : name_(std::move(name)) {}
Item::~Item() = default;

void Item::setBounds(int left, int top, int width, int height) {
    left_ = left;
    top_ = top;
    width_ = width;
    height_ = height;
}

int TextItem::alignmentFlags() const {
    switch (alignment_) {
    case Alignment::right: return Qt::AlignRight;
    case Alignment::center: return Qt::AlignHCenter;
    case Alignment::left: break;
    }
    return Qt::AlignLeft;
}

// The background is filled before the text is looked at, so an empty text still paints an opaque
// box; Memo::draw() relies on this.
void TextItem::drawText(QPainter& painter, const QRect& box, const std::string& text, bool wrap) const {
    if (!transparent_) painter.fillRect(box, colorOf(background_));
    if (text.empty()) return;
    painter.setFont(font_.qfont());
    painter.setPen(colorOf(font_.color));
    const int flags =
        alignmentFlags() | Qt::AlignTop | Qt::TextDontClip | (wrap ? Qt::TextWordWrap : Qt::TextSingleLine);
    // A little room at both sides, so that neighbouring texts never touch.
    const QRect inner = box.adjusted(kTextPadding, 0, -kTextPadding, 0);
    // The accents of capitals rise above the font's ascent: the clip leaves
    // them that room above the box, so that "Ó" is not printed as "O".
    const QRect clipBox = inner.adjusted(0, -kAccentRoom, 0, 0);
    const QString shown = QString::fromStdString(text);
    // Only a text that overflows its box is clipped: a clip for every text
    // costs time and file size for nothing.
    const QFontMetricsF metrics(painter.font(), painter.device());
    // A wrapped text is measured as a block against the clip box. A single line is measured by its
    // advance and the font's height against the inner box, so a box 64 pixels wide leaves 60 for
    // the text.
    const bool fits = wrap ? QRectF(clipBox).contains(metrics.boundingRect(QRectF(inner), flags, shown))
                           : metrics.horizontalAdvance(shown) <= inner.width() && metrics.height() <= inner.height();
    if (fits) {
        painter.drawText(inner, flags, shown);
        return;
    }
    BoxClip clip(painter, clipBox);
    painter.drawText(inner, flags, shown);
}

Label::Label(std::string name, std::string caption) : TextItem(std::move(name)), caption_(std::move(caption)) {}

void Label::draw(QPainter& painter, const QRect& box, const PrintContext&) const { drawText(painter, box, caption_); }

DataText::DataText(std::string name, std::string fieldName)
    : TextItem(std::move(name)),
      fieldName_(std::move(fieldName)) {}

// Gives nullptr for an item outside a band, a missing or closed dataset and an empty field name;
// fieldText() turns that into an empty text.
const db::Field* DataText::field() const {
    db::Dataset* dataset = band() ? band()->dataset() : nullptr;
    if (!dataset || !dataset->active() || fieldName_.empty()) return nullptr;
    return dataset->findField(fieldName_);
}

// textOf runs only when the field was found and its dataset has rows, so a handler need not deal
// with an empty dataset.
std::string DataText::fieldText() const {
    const db::Field* f = field();
    if (!f || f->dataset().isEmpty()) return {};
    return textOf ? textOf(*f) : f->displayText();
}

void DataText::draw(QPainter& painter, const QRect& box, const PrintContext&) const {
    drawText(painter, box, fieldText());
}

Memo::Memo(std::string name, std::string fieldName) : DataText(std::move(name), std::move(fieldName)) {}

// A field name wins over the fixed text, even when the field's text turns out empty.
std::string Memo::content() const { return fieldName().empty() ? text_ : fieldText(); }

namespace {

// Metrics as the page pictures see them.
QFontMetricsF pictureMetrics(const QFont& font) {
    static QPicture device;
    return QFontMetricsF(font, &device);
}

// Breaks a text into lines no wider than `width`: at line breaks, between
// words, and inside a word longer than a whole line.
QStringList wrapLines(const QString& text, const QFontMetricsF& metrics, double width) {
    QStringList lines;
    for (const QString& paragraph : text.split(QLatin1Char('\n'))) {
        QString line;
        // Skipping empty parts shrinks a run of spaces to one and drops leading spaces.
        for (const QString& word : paragraph.split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
            const QString joined = line.isEmpty() ? word : line + QLatin1Char(' ') + word;
            if (metrics.horizontalAdvance(joined) <= width) {
                line = joined;
                continue;
            }
            if (!line.isEmpty()) lines << line;
            line = word;
            // With room for six equally wide letters, an eight-letter word gives a line of six and
            // keeps two, which the next word may still join. fits starts at 1, so each pass takes
            // at least one character and the loop ends even when the width holds none.
            while (line.size() > 1 && metrics.horizontalAdvance(line) > width) {
                qsizetype fits = 1;
                while (fits < line.size() && metrics.horizontalAdvance(line.left(fits + 1)) <= width) ++fits;
                lines << line.left(fits);
                line = line.mid(fits);
            }
        }
        // This also keeps an empty paragraph as a blank line: two line breaks between "a" and "b"
        // give three lines.
        lines << line;
    }
    return lines;
}

}  // namespace

QStringList Memo::lines() const {
    const std::string text = content();
    if (text.empty()) return {};
    // Band::draw() gives the box this same item width, so the breaks found here hold when the
    // lines are drawn.
    return wrapLines(QString::fromStdString(text), pictureMetrics(font().qfont()),
                     std::max(1, width() - 2 * kTextPadding));
}

int Memo::printHeight(const PrintContext&) const {
    if (!growing_) return height();
    const QStringList wrapped = lines();
    if (wrapped.isEmpty()) return height();
    const double lineHeight = pictureMetrics(font().qfont()).lineSpacing();
    // A memo only grows: five lines of 13.2 pixels need 66, so one 17 pixels high takes 66, while
    // a single line leaves it at 17.
    return std::max(height(), static_cast<int>(std::ceil(wrapped.size() * lineHeight)));
}

void Memo::draw(QPainter& painter, const QRect& box, const PrintContext&) const {
    drawText(painter, box, {});  // the background
    const QStringList wrapped = lines();
    if (wrapped.isEmpty()) return;
    const QFont qfont = font().qfont();
    const double lineHeight = pictureMetrics(qfont).lineSpacing();
    painter.setFont(qfont);
    painter.setPen(colorOf(font().color));
    // A memo that does not grow may have more lines than fit. The clip cuts the line that crosses
    // the lower edge, and the loop stops at the first line below it.
    BoxClip clip(painter, box);
    // Each line is placed here, so that every device shows the same breaks.
    for (int index = 0; index < wrapped.size(); ++index) {
        const QRectF line(box.left() + kTextPadding, box.top() + index * lineHeight, box.width() - 2 * kTextPadding,
                          lineHeight);
        if (line.top() > box.bottom()) break;
        painter.drawText(line, alignmentFlags() | Qt::AlignTop | Qt::TextSingleLine | Qt::TextDontClip, wrapped[index]);
    }
}

Image::Image(std::string name) : Item(std::move(name)) {}

void Image::draw(QPainter& painter, const QRect& box, const PrintContext&) const {
    if (picture_.isNull()) return;
    if (stretch_) {
        painter.drawImage(box, picture_);
        return;
    }
    // The source is cropped to the box, so nothing is scaled: a 100 x 40 picture in a 64 x 50 box
    // shows its left 64 x 40 pixels at the top left corner.
    const QRect source(0, 0, std::min(box.width(), picture_.width()), std::min(box.height(), picture_.height()));
    painter.drawImage(box.topLeft(), picture_, source);
}

Line::Line(std::string name, Shape shape) : Item(std::move(name)), shape_(shape) {}

void Line::draw(QPainter& painter, const QRect& box, const PrintContext&) const {
    QPen pen(Qt::black);
    pen.setWidth(penWidth_);
    pen.setStyle(dotted_ ? Qt::DotLine : Qt::SolidLine);
    painter.setPen(pen);
    painter.setBrush(Qt::NoBrush);
    switch (shape_) {
    case Shape::horizontal: {
        const int y = box.top() + box.height() / 2;
        painter.drawLine(box.left(), y, box.right(), y);
        break;
    }
    case Shape::vertical: {
        const int x = box.left() + box.width() / 2;
        painter.drawLine(x, box.top(), x, box.bottom());
        break;
    }
    // A one-pixel outline covers one pixel more than the rectangle's size, so a box 64 wide is
    // drawn as a rectangle of 63 to stay inside.
    case Shape::rectangle: painter.drawRect(box.adjusted(0, 0, -1, -1)); break;
    }
}

SystemData::SystemData(std::string name, Kind kind) : TextItem(std::move(name)), kind_(kind) {}

// printedAt is fixed when the layout is created, so every page shows the same moment; the page
// number counts from 1.
std::string SystemData::value(const PrintContext& context) const {
    switch (kind_) {
    case Kind::date: return context.printedAt.toString("dd/MM/yyyy").toStdString();
    case Kind::time: return context.printedAt.toString("hh:mm:ss").toStdString();
    case Kind::dateTime: return context.printedAt.toString("dd/MM/yyyy hh:mm:ss").toStdString();
    case Kind::pageNumber: return std::to_string(context.pageNumber);
    case Kind::title: return context.report.title();
    }
    return {};
}

void SystemData::draw(QPainter& painter, const QRect& box, const PrintContext& context) const {
    drawText(painter, box, text_ + value(context));
}

// ---- Band ----

Band::Band(Report& report, BandKind kind, std::string name) : report_(report), kind_(kind), name_(std::move(name)) {}
Band::~Band() = default;

int Band::width() const { return report_.page().printableRect().width(); }

// Layout::walk() compares this result with the report's dataset to tell whether a sub-detail band
// has rows of its own.
db::Dataset* Band::dataset() const { return dataset_ ? dataset_ : report_.dataset(); }

// The back pointer set here is how a data text reaches its dataset; without it the text prints
// empty.
void Band::adopt(std::unique_ptr<Item> item) {
    item->band_ = this;
    items_.push_back(std::move(item));
}

// Ends the reference that add() returned for this item. An item of another band is not found and
// stays as it is.
void Band::remove(Item& item) {
    std::erase_if(items_, [&](const std::unique_ptr<Item>& owned) { return owned.get() == &item; });
}

Item* Band::findItem(const std::string& name) const {
    for (const auto& item : items_)
        if (item->name() == name) return item.get();
    return nullptr;
}

// The band grows by the largest growth of a single item, not by their sum. A 20-pixel band whose
// 17-pixel memo needs 66 grows by 49 to 69, which keeps the space below the memo.
int Band::printHeight(const PrintContext& context) const {
    int height = height_;
    for (const auto& item : items_) {
        if (!item->enabled()) continue;
        const int grown = item->printHeight(context) - item->height();
        if (grown > 0) height = std::max(height, height_ + grown);
    }
    return height;
}

// Items are drawn in the order they were added, so later ones cover earlier ones. Their tops stay
// fixed: an item placed below a growing memo is not pushed down.
void Band::draw(QPainter& painter, const QPoint& origin, int, const PrintContext& context) const {
    for (const auto& item : items_) {
        if (!item->enabled()) continue;
        const int itemHeight = std::max(item->height(), item->printHeight(context));
        const QRect box(origin.x() + item->left(), origin.y() + item->top(), item->width(), itemHeight);
        item->draw(painter, box, context);
    }
}

// ---- Layout ----

namespace {

// Lays bands out page after page onto a sink.
class Layout {
public:
    Layout(Report& report, PageSink& sink, QDateTime printedAt)
        : report_(report),
          sink_(sink),
          context_{report, 0, std::move(printedAt)} {
        area_ = report.page().printableRect();
        footer_ = usable(report.band(BandKind::pageFooter));
        // The footer's room is set once for the whole run from its own height, since bodyBottom()
        // must be known before any band is placed.
        if (footer_) footerHeight_ = footer_->height();
    }

    // The report's title band comes below the headers of the first page, because startPage() has
    // already placed those.
    void run() {
        startPage();
        if (Band* title = usable(report_.band(BandKind::title))) printBand(*title);
        printDetails();
        if (Band* summary = usable(report_.band(BandKind::summary))) printBand(*summary);
        finishPage(true);
    }

private:
    static Band* usable(Band* band) { return band && band->enabled() ? band : nullptr; }

    // Whether the band prints this time, as its before-print handler decides.
    static bool wanted(Band& band) {
        bool print = true;
        if (band.onBeforePrint) band.onBeforePrint(band, print);
        return print;
    }

    // The first pixel row below the body, which is also the footer's top. QRect::bottom() is the
    // last row inside, hence the 1: with 10 mm margins on a portrait page and a 20-pixel footer,
    // 1084 + 1 - 20 = 1065.
    int bodyBottom() const { return area_.bottom() + 1 - footerHeight_; }

    // Headers go through place(), which leaves pageHasBody_ false. A body band too tall for the
    // page is then printed under them instead of causing one more page that holds only headers.
    void startPage() {
        painter_ = &sink_.beginPage();
        ++context_.pageNumber;
        y_ = area_.top();
        pageHasBody_ = false;
        Band* header = usable(report_.band(BandKind::pageHeader));
        if (header && (context_.pageNumber > 1 || report_.firstPageHeader())) place(*header);
        if (Band* columns = usable(report_.band(BandKind::columnHeader))) place(*columns);
    }

    void finishPage(bool last) {
        // The handler is asked last, so it does not run on a last page that shows no footer. The
        // footer's room stays reserved even when the footer is left out.
        if (footer_ && (!last || report_.lastPageFooter()) && wanted(*footer_))
            footer_->draw(*painter_, QPoint(area_.left(), bodyBottom()), footer_->height(), context_);
        painter_ = nullptr;
        sink_.endPage();
    }

    // Prints a band at the current position without breaking the page.
    void place(Band& band) {
        if (!wanted(band)) return;
        const int height = band.printHeight(context_);
        band.draw(*painter_, QPoint(area_.left(), y_), height, context_);
        y_ += height;
    }

    // Prints a band of the body, on a new page when it does not fit in what
    // is left of this one (a band taller than a whole page prints cut).
    void printBand(Band& band) {
        if (!wanted(band)) return;
        const int height = band.printHeight(context_);
        // A band that ends exactly at the limit stays on the page: with a limit of 1065 and a
        // position of 1045, a height of 20 fits and 21 moves on. Testing pageHasBody_ keeps
        // newPage() from leaving a page without body in front.
        if ((y_ + height > bodyBottom() || band.newPage()) && pageHasBody_) {
            finishPage(false);
            startPage();
        }
        band.draw(*painter_, QPoint(area_.left(), y_), height, context_);
        y_ += height;
        pageHasBody_ = true;
    }

    // Each row of the report prints the detail band, then the sub-detail bands in the order they
    // were added. Three rows with two sub-rows each give three detail bands and six sub-detail
    // bands.
    void printDetails() {
        Band* detail = usable(report_.band(BandKind::detail));
        std::vector<Band*> subDetails;
        for (const auto& band : report_.bands())
            if (band->kind() == BandKind::subDetail && band->enabled()) subDetails.push_back(band.get());
        db::Dataset* dataset = report_.dataset();
        if (!dataset) {
            if (detail) printBand(*detail);
            for (Band* sub : subDetails) walk(*sub);
            return;
        }
        // Without rows the sub-detail bands are left out too, as they print under a row of the
        // report.
        if (!dataset->active() || dataset->isEmpty()) return;
        walk(dataset, [&] {
            if (detail) printBand(*detail);
            for (Band* sub : subDetails) walk(*sub);
        });
    }

    void walk(Band& sub) {
        db::Dataset* own = sub.dataset();
        // A band that reads the report's own dataset prints once for the current row. Walking that
        // dataset here would move the position of the loop already running over it.
        if (!own || own == report_.dataset()) {
            printBand(sub);
            return;
        }
        if (!own->active() || own->isEmpty()) return;
        walk(own, [&] { printBand(sub); });
    }

    // Visits every row of a dataset, then puts its position back.
    static void walk(db::Dataset* dataset, const std::function<void()>& visit) {
        const db::Bookmark mark = dataset->bookmark();
        dataset->disableControls();
        // The position goes back before the controls are enabled again. The bookmark is checked
        // first, because a handler that ran during the visits may have changed the rows.
        core::ScopeGuard restore([&] {
            if (mark && dataset->bookmarkValid(mark)) dataset->gotoBookmark(mark);
            dataset->enableControls();
        });
        for (dataset->first(); !dataset->eof(); dataset->next()) visit();
    }

    Report& report_;
    PageSink& sink_;
    PrintContext context_;
    QRect area_;
    Band* footer_ = nullptr;
    int footerHeight_ = 0;
    QPainter* painter_ = nullptr;
    int y_ = 0;
    bool pageHasBody_ = false;
};

// Records each page as a picture of its own. take() moves the pictures out, so it belongs after
// the last endPage() and is good for one call.
class PictureSink : public PageSink {
public:
    QPainter& beginPage() override {
        pages_.emplace_back();
        // The painter keeps a pointer into the vector, and the next emplace_back() may move the
        // pictures, so endPage() has to come before another beginPage().
        painter_.begin(&pages_.back());
        return painter_;
    }
    void endPage() override { painter_.end(); }
    std::vector<QPicture> take() { return std::move(pages_); }

private:
    std::vector<QPicture> pages_;
    // Declared after the pages so that it is destroyed first: when an exception leaves the layout
    // in mid-page, it is still painting on one of them.
    QPainter painter_;
};

// One painter stays open over all pages, since ending it completes the document. That is why
// endPage() does nothing and finish() has to follow the last page.
class PdfSink : public PageSink {
public:
    PdfSink(const std::string& path, const PageSetup& page, const std::string& title)
        : writer_(QString::fromStdString(path)) {
        // At 96 dpi and with no page margins, a layout pixel is a device pixel counted from the
        // sheet's corner. The report's margins are already part of the positions.
        writer_.setResolution(96);
        writer_.setTitle(QString::fromStdString(title));
        writer_.setPageLayout(
            QPageLayout(QPageSize(QPageSize::A4),
                        page.orientation == Orientation::portrait ? QPageLayout::Portrait : QPageLayout::Landscape,
                        QMarginsF(0, 0, 0, 0)));
    }
    QPainter& beginPage() override {
        // The painter is opened with the first page, which the writer provides by itself;
        // newPage() is needed only from the second page on.
        if (!painter_.isActive()) {
            if (!painter_.begin(&writer_)) throw std::runtime_error("Não foi possível gravar o arquivo PDF.");
        } else {
            writer_.newPage();
        }
        return painter_;
    }
    void endPage() override {}
    void finish() {
        if (painter_.isActive()) painter_.end();
    }

private:
    QPdfWriter writer_;
    QPainter painter_;
};

}  // namespace

// ---- Report ----

Report::Report() = default;
Report::~Report() = default;

// Bands are held by pointer, so the returned reference stays valid while more bands are added,
// until removeBand() frees this one.
Band& Report::addBand(BandKind kind, std::string name) {
    if (kind != BandKind::subDetail && band(kind))
        throw std::logic_error("The report has a band of this kind already: " + name);
    bands_.push_back(std::make_unique<Band>(*this, kind, std::move(name)));
    return *bands_.back();
}

// For sub-detail bands this finds only the first, so printDetails() goes through bands() instead.
Band* Report::band(BandKind kind) const {
    for (const auto& band : bands_)
        if (band->kind() == kind) return band.get();
    return nullptr;
}

void Report::removeBand(Band& band) {
    std::erase_if(bands_, [&](const std::unique_ptr<Band>& owned) { return owned.get() == &band; });
}

// The handler runs before Layout reads the printable area and the footer, so what it changes there
// counts for this run.
void Report::render(PageSink& sink) {
    if (onBeforePrint) onBeforePrint(*this);
    Layout(*this, sink, printedAt_.isValid() ? printedAt_ : QDateTime::currentDateTime()).run();
}

std::shared_ptr<PreparedReport> Report::prepare() {
    PictureSink sink;
    render(sink);
    // The title and page are read after render(), so changes made by onBeforePrint reach the
    // prepared report.
    return std::make_shared<PreparedReport>(title_, page_, sink.take());
}

void Report::exportPdf(const std::string& path) {
    PdfSink sink(path, page_, title_);
    render(sink);
    sink.finish();
}

void Report::print(const std::string& printer) {
    // A failure leaves here as an exception, which is what keeps onPrinted from running.
    printReport(*prepare(), printer);
    if (onPrinted) onPrinted(*this);
}

}  // namespace report
