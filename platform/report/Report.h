#pragma once
// Banded reports built at run time. A report has bands (title, page header,
// column header, detail over a dataset, sub-detail, page footer, summary),
// each holding printable items placed in 96-dpi pixels relative to the band:
// labels, data texts on fields, memos, images, lines and system data (print
// date, page number). The page is A4 with an orientation and margins in mm.
// Preparing the report lays the bands out page by page: a band that does not
// fit in what is left of a page starts a new one, the page footer sits at the
// bottom of every page, and a report without rows still gives one page.
#include <QDateTime>
#include <QFont>
#include <QImage>
#include <QRect>
#include <QSize>
#include <QStringList>

#include <functional>
#include <memory>
#include <string>
#include <vector>

class QPainter;

namespace db {
class Dataset;
class Field;
}  // namespace db

namespace report {

class Band;
class PreparedReport;
class Report;

// Millimetres to 96-dpi pixels, rounded.
int mmToPixels(double mm);

enum class Alignment { left, right, center };
enum class Orientation { portrait, landscape };
enum class BandKind { title, pageHeader, columnHeader, detail, subDetail, pageFooter, summary };

// A font sized in 96-dpi pixels (the height of its em box), or in points.
struct Font {
    std::string family = "Arial";
    int pixelHeight = 11;
    bool bold = false;
    bool italic = false;
    unsigned color = 0x000000;  // 0xRRGGBB

    static Font pixels(int height, bool bold = false);
    static Font points(double points, bool bold = false);
    void setPoints(double points);
    QFont qfont() const;
};

// A4 paper with its orientation and margins.
struct PageSetup {
    Orientation orientation = Orientation::portrait;
    double leftMm = 10;
    double rightMm = 10;
    double topMm = 10;
    double bottomMm = 10;

    void setMargins(double left, double right, double top, double bottom);
    // The whole sheet in 96-dpi pixels, turned as the orientation says.
    QSize pagePixels() const;
    // The area inside the margins.
    QRect printableRect() const;
};

// What items may read while they are laid out and drawn.
struct PrintContext {
    const Report& report;
    int pageNumber = 0;
    QDateTime printedAt;
};

// Something printed in a band, placed in 96-dpi pixels from the band's corner.
class Item {
public:
    explicit Item(std::string name);
    virtual ~Item();
    Item(const Item&) = delete;
    Item& operator=(const Item&) = delete;

    const std::string& name() const { return name_; }
    Band* band() const { return band_; }

    int left() const { return left_; }
    int top() const { return top_; }
    int width() const { return width_; }
    int height() const { return height_; }
    void setBounds(int left, int top, int width, int height);
    void setLeft(int left) { left_ = left; }
    void setTop(int top) { top_ = top; }
    void setWidth(int width) { width_ = width; }
    void setHeight(int height) { height_ = height; }
    // A disabled item is neither printed nor grows its band.
    bool enabled() const { return enabled_; }
    void setEnabled(bool on) { enabled_ = on; }

    // The height the item takes in the band being printed (more than its own
    // height for a growing memo).
    virtual int printHeight(const PrintContext&) const { return height_; }
    // Draws the item into its box on the page.
    virtual void draw(QPainter& painter, const QRect& box, const PrintContext& context) const = 0;

private:
    friend class Band;
    std::string name_;
    Band* band_ = nullptr;
    int left_ = 0;
    int top_ = 0;
    int width_ = 64;
    int height_ = 17;
    bool enabled_ = true;
};

// An item writing text inside its box: font, alignment, optional background.
class TextItem : public Item {
public:
    using Item::Item;
    const Font& font() const { return font_; }
    Font& font() { return font_; }
    void setFont(const Font& font) { font_ = font; }
    Alignment alignment() const { return alignment_; }
    void setAlignment(Alignment alignment) { alignment_ = alignment; }
    // Opaque items fill their box with the background colour first.
    bool transparent() const { return transparent_; }
    void setTransparent(bool on) { transparent_ = on; }
    void setBackground(unsigned rgb) { background_ = rgb; }

protected:
    // Writes `text` into the box (word-wrapped when asked).
    void drawText(QPainter& painter, const QRect& box, const std::string& text, bool wrap = false) const;
    int alignmentFlags() const;

private:
    Font font_;
    Alignment alignment_ = Alignment::left;
    bool transparent_ = true;
    unsigned background_ = 0xFFFFFF;
};

// A fixed text.
class Label : public TextItem {
public:
    Label(std::string name, std::string caption = {});
    const std::string& caption() const { return caption_; }
    void setCaption(std::string caption) { caption_ = std::move(caption); }
    void draw(QPainter& painter, const QRect& box, const PrintContext& context) const override;

private:
    std::string caption_;
};

// The text of a field of the band's dataset in the row being printed.
class DataText : public TextItem {
public:
    DataText(std::string name, std::string fieldName);
    const std::string& fieldName() const { return fieldName_; }
    void setFieldName(std::string fieldName) { fieldName_ = std::move(fieldName); }
    // The text printed for the field; the field's display text when not set.
    std::function<std::string(const db::Field&)> textOf;
    void draw(QPainter& painter, const QRect& box, const PrintContext& context) const override;

protected:
    // The field in the band's dataset, or nullptr.
    const db::Field* field() const;
    std::string fieldText() const;

private:
    std::string fieldName_;
};

// A block of text, word-wrapped: a fixed text, or a field's text when a field
// name is set. A growing memo makes its band as tall as its text needs.
class Memo : public DataText {
public:
    explicit Memo(std::string name, std::string fieldName = {});
    const std::string& text() const { return text_; }
    void setText(std::string text) { text_ = std::move(text); }
    bool growing() const { return growing_; }
    void setGrowing(bool on) { growing_ = on; }
    int printHeight(const PrintContext& context) const override;
    void draw(QPainter& painter, const QRect& box, const PrintContext& context) const override;
    // The text broken into the lines printed.
    QStringList lines() const;

private:
    std::string content() const;
    std::string text_;
    bool growing_ = false;
};

// A picture at its natural size (clipped to the box) or stretched to fill it.
class Image : public Item {
public:
    explicit Image(std::string name);
    const QImage& picture() const { return picture_; }
    void setPicture(const QImage& picture) { picture_ = picture; }
    void clearPicture() { picture_ = QImage(); }
    bool empty() const { return picture_.isNull(); }
    bool stretch() const { return stretch_; }
    void setStretch(bool on) { stretch_ = on; }
    void draw(QPainter& painter, const QRect& box, const PrintContext& context) const override;

private:
    QImage picture_;
    bool stretch_ = false;
};

// A horizontal or vertical rule, solid or dotted, or a rectangle's outline.
class Line : public Item {
public:
    enum class Shape { horizontal, vertical, rectangle };
    explicit Line(std::string name, Shape shape = Shape::horizontal);
    Shape shape() const { return shape_; }
    bool dotted() const { return dotted_; }
    void setDotted(bool on) { dotted_ = on; }
    int penWidth() const { return penWidth_; }
    void setPenWidth(int width) { penWidth_ = width; }
    void draw(QPainter& painter, const QRect& box, const PrintContext& context) const override;

private:
    Shape shape_;
    bool dotted_ = false;
    int penWidth_ = 1;
};

// What the report system knows: the print date and time, the page number,
// the report's title; written after an optional text.
class SystemData : public TextItem {
public:
    enum class Kind { date, time, dateTime, pageNumber, title };
    SystemData(std::string name, Kind kind);
    Kind kind() const { return kind_; }
    void setKind(Kind kind) { kind_ = kind; }
    const std::string& text() const { return text_; }
    void setText(std::string text) { text_ = std::move(text); }
    std::string value(const PrintContext& context) const;
    void draw(QPainter& painter, const QRect& box, const PrintContext& context) const override;

private:
    Kind kind_;
    std::string text_;
};

// A horizontal strip of the page holding items. Its width is the printable
// width of the report's page.
class Band {
public:
    Band(Report& report, BandKind kind, std::string name);
    ~Band();
    Band(const Band&) = delete;
    Band& operator=(const Band&) = delete;

    Report& report() const { return report_; }
    BandKind kind() const { return kind_; }
    const std::string& name() const { return name_; }
    int height() const { return height_; }
    void setHeight(int height) { height_ = height; }
    int width() const;
    // A band switched off prints nothing and takes no room.
    bool enabled() const { return enabled_; }
    void setEnabled(bool on) { enabled_ = on; }
    // A band of the body that starts a new page when the page already holds
    // some body (read after its before-print handler, which may switch it).
    bool newPage() const { return newPage_; }
    void setNewPage(bool on) { newPage_ = on; }
    // The dataset the band's data items read: its own (sub-detail bands
    // walk theirs) or else the report's.
    db::Dataset* dataset() const;
    void setDataset(db::Dataset* dataset) { dataset_ = dataset; }

    // Adds an item owned by the band.
    template <class T, class... Args>
    T& add(Args&&... args) {
        auto item = std::make_unique<T>(std::forward<Args>(args)...);
        T& ref = *item;
        adopt(std::move(item));
        return ref;
    }
    // Removes and frees an item of the band.
    void remove(Item& item);
    const std::vector<std::unique_ptr<Item>>& items() const { return items_; }
    Item* findItem(const std::string& name) const;

    // The height the band takes for the row being printed.
    int printHeight(const PrintContext& context) const;
    void draw(QPainter& painter, const QPoint& origin, int height, const PrintContext& context) const;

    // Runs before each printing of the band; clearing `print` skips it this time.
    std::function<void(Band& band, bool& print)> onBeforePrint;

private:
    void adopt(std::unique_ptr<Item> item);

    Report& report_;
    BandKind kind_;
    std::string name_;
    int height_ = 20;
    bool enabled_ = true;
    bool newPage_ = false;
    db::Dataset* dataset_ = nullptr;
    std::vector<std::unique_ptr<Item>> items_;
};

// Where laid-out pages go: page pictures, a PDF file or a printer.
class PageSink {
public:
    virtual ~PageSink() = default;
    // A painter for a new page, in 96-dpi pixels from the sheet's corner.
    virtual QPainter& beginPage() = 0;
    virtual void endPage() = 0;
};

class Report {
public:
    Report();
    virtual ~Report();
    Report(const Report&) = delete;
    Report& operator=(const Report&) = delete;

    // The print job's name.
    const std::string& title() const { return title_; }
    void setTitle(std::string title) { title_ = std::move(title); }
    PageSetup& page() { return page_; }
    const PageSetup& page() const { return page_; }
    // The rows the detail band prints, one band per row; none prints the
    // detail band once.
    db::Dataset* dataset() const { return dataset_; }
    void setDataset(db::Dataset* dataset) { dataset_ = dataset; }

    // Adds a band (one of each kind, any number of sub-detail bands).
    Band& addBand(BandKind kind, std::string name = {});
    // The first band of a kind, or nullptr.
    Band* band(BandKind kind) const;
    const std::vector<std::unique_ptr<Band>>& bands() const { return bands_; }
    void removeBand(Band& band);

    // Page header on the first page, page footer on the last (both on by default).
    bool firstPageHeader() const { return firstPageHeader_; }
    void setFirstPageHeader(bool on) { firstPageHeader_ = on; }
    bool lastPageFooter() const { return lastPageFooter_; }
    void setLastPageFooter(bool on) { lastPageFooter_ = on; }

    // The date and time printed; the current one at each preparation when unset.
    void setPrintedAt(const QDateTime& when) { printedAt_ = when; }

    // Lays the report out into page pictures.
    std::shared_ptr<PreparedReport> prepare();
    // Lays the report out straight onto pages (a PDF, a printer).
    void render(PageSink& sink);
    // Lays the report out straight into a PDF file (A4).
    void exportPdf(const std::string& path);
    // Prints on a printer through the installed printer system (the default
    // printer when `printer` is empty).
    void print(const std::string& printer = {});

    // Runs before the report is laid out.
    std::function<void(Report& report)> onBeforePrint;
    // Runs once each time the report went out to a printer (print(), or a
    // viewer's print of its pages), after the printer system took the job;
    // never after a failed print.
    std::function<void(Report& report)> onPrinted;

private:
    std::string title_;
    PageSetup page_;
    db::Dataset* dataset_ = nullptr;
    std::vector<std::unique_ptr<Band>> bands_;
    bool firstPageHeader_ = true;
    bool lastPageFooter_ = true;
    QDateTime printedAt_;
};

}  // namespace report
