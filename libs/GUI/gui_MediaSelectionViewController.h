#pragma once
// A browser of photos (a list view in icon mode) that reports the photo the user selects.
// Items cannot be dragged out; a double click does nothing. Thumbnails are made on worker
// threads; until one is there, its item shows a grey placeholder of the thumbnail size.

#include <QImage>
#include <QString>

#include <memory>
#include <optional>
#include <vector>

class QListView;
class QWidget;

namespace gui
{
// One photo of the browser: a file path, or an image when there is no path. Its imageUID
// changes whenever the image or the path does, so the browser makes a new thumbnail.
class GUIIKPhoto
{
public:
    enum class Representation_t
    {
        ePath,
        eImage
    };

    GUIIKPhoto(const std::optional<QString>& imagePath, const QString& key, const QString& title,
               const QString& subtitle);

    const std::optional<QString>& imagePath() const { return mImagePath; }
    // Clears the image.
    void setImagePath(const std::optional<QString>& path);
    const QImage& image() const { return mImage; }
    void setImage(const QImage& image);
    // The caller's identifier of the item.
    const QString& key() const { return mKey; }
    void setKey(const QString& key) { mKey = key; }
    const QString& title() const { return mTitle; }
    void setTitle(const QString& title) { mTitle = title; }
    const QString& subtitle() const { return mSubtitle; }
    void setSubtitle(const QString& subtitle) { mSubtitle = subtitle; }

    const QString& imageUID() const { return mGuid; }
    Representation_t imageRepresentationType() const;
    const QString& imageTitle() const { return mTitle; }
    const QString& imageSubtitle() const { return mSubtitle; }
    bool isSelectable() const { return true; }
    // The thumbnail that fits a square of the size: read scaled from the path, or the image
    // scaled down; a null image when the path names no regular file or cannot be read.
    QImage thumbnail(int size) const;

private:
    void newGuid();

    std::optional<QString> mImagePath;
    QString mKey;
    QString mTitle;
    QString mSubtitle;
    QImage mImage;
    QString mGuid;
};

class GUIMediaSelectionProtocol
{
public:
    virtual ~GUIMediaSelectionProtocol() = default;
    virtual void mediaSelected(GUIIKPhoto& photo) = 0;
};

inline constexpr int gcMediaThumbnailSize = 128;

class GUIMediaSelectionViewController
{
public:
    using Photos_t = std::vector<std::shared_ptr<GUIIKPhoto>>;

    // The delegate is not owned.
    GUIMediaSelectionViewController(Photos_t photos, GUIMediaSelectionProtocol* delegate);
    ~GUIMediaSelectionViewController();

    // Reloads the browser (thumbnails of changed items are made again).
    void awakeFromNib();
    QWidget& view() { return *mView; }
    QListView& browser() { return *mBrowser; }

    int numberOfItems() const { return static_cast<int>(mPhotos.size()); }
    // Null beyond the end.
    GUIIKPhoto* itemAtIndex(int index) const;

private:
    class Model_t;
    void selectionDidChange();

    Photos_t mPhotos;
    GUIMediaSelectionProtocol* mDelegate;
    std::unique_ptr<QWidget> mView;
    QListView* mBrowser;
    std::unique_ptr<Model_t> mModel;
};
} // namespace gui
