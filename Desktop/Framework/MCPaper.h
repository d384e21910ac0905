// A paper: a size and its margins, with the id and name it is known by.
// Sizes are portrait and margins belong to the portrait sheet, in points.
#pragma once

#include <QMarginsF>
#include <QPageLayout>
#include <QPageSize>
#include <QSizeF>
#include <QString>

class MCPaper {
public:
    static constexpr const char* kDocumentPaperId = "com.marrowquill.documentpaper";
    static constexpr const char* kDocumentPaperName = "Marrowquill Document Paper";
    // Top and bottom margins of the document paper: 0.4 inch in whole points.
    static constexpr double kDocumentPaperMargin = 29;

    MCPaper() = default;
    MCPaper(QString id, QString name, const QSizeF& points, const QMarginsF& margins);

    // The paper of a set size ("id!!", "!!name"), zero margins.
    static MCPaper OfSize(int width, int height);
    // The default paper with top and bottom margins of 29 points; the left
    // and right margins stay.
    static MCPaper DocumentPaper(const MCPaper& defaultPaper);
    // The default printer's paper and margins; without a printer the
    // locale's paper (Letter where the US system is used, A4 elsewhere)
    // with quarter-inch margins.
    static MCPaper DefaultPaper();

    const QString& GetId() const { return mId; }
    const QString& GetName() const { return mName; }
    QSizeF GetSize() const { return mSize; }
    const QMarginsF& GetMargins() const { return mMargins; }
    QPageSize GetPageSize() const;

    // A page format of this paper in that orientation; the margins turn with
    // the sheet.
    QPageLayout MakePageLayout(QPageLayout::Orientation orientation) const;

    // Margins of the portrait sheet as the oriented page has them.
    static QMarginsF TurnMargins(const QMarginsF& portrait, QPageLayout::Orientation orientation);

    friend bool operator==(const MCPaper&, const MCPaper&) = default;

private:
    QString mId;
    QString mName;
    QSizeF mSize;
    QMarginsF mMargins;
};
