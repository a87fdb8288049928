/*
 * Shows photos as thumbnails in an icon list and reports the selection to a delegate. The
 * controller holds the photos; the model reads them through itemAtIndex and caches thumbnails
 * under each photo's identifier, which is renewed whenever its path or image is set. A cache miss
 * returns a placeholder and starts a worker job, whose result comes back through a queued call and
 * redraws the items concerned. The cache and the set of pending jobs are touched on the GUI thread
 * alone, so they have no lock.
 */
#include "GUI/gui_MediaSelectionViewController.h"

#include "WIN/win_RegularFile.h"

#include <QAbstractListModel>
#include <QFile>
#include <QImageReader>
#include <QListView>
#include <QPointer>
#include <QThreadPool>
#include <QUuid>
#include <QVBoxLayout>

#include <unistd.h>

#include <algorithm>
#include <map>
#include <set>

namespace gui
{
namespace
{
// Shown while a photo's thumbnail is being made.
QImage Placeholder()
{
    // Made once, at the first call; the copies returned share its pixels.
    static const QImage placeholder = []
    {
        QImage image(gcMediaThumbnailSize, gcMediaThumbnailSize, QImage::Format_RGB32);
        image.fill(QColor(0xdd, 0xdd, 0xdd));
        return image;
    }();
    return placeholder;
}

// The thumbnail of an image file: only a regular file is read, never through a link (a FIFO
// or a device would block or never end), scaled while it is decoded; a null image for anything
// else.
QImage FileThumbnail(const QString& path, int size)
{
    std::uint64_t bytes = 0;
    const int fd = win::OpenRegularFile(QFile::encodeName(path).constData(), bytes);
    if (fd < 0)
        return {};
    QFile file;
    // A successful open hands the descriptor to the file object, which closes it when it goes.
    // After a failed open it is still ours, hence the close by hand.
    if (!file.open(fd, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle))
    {
        ::close(fd);
        return {};
    }
    QImageReader reader(&file);
    // Turns the photo as its stored orientation says. The size read next is the one before
    // turning, but the bound is a square, so a photo turned by 90 degrees still fits.
    reader.setAutoTransform(true);
    const QSize full = reader.size();
    // Only ever shrinks: with size 200, a photo of 4000 by 3000 is decoded to 200 by 150. A
    // smaller one, or one whose format does not tell its size beforehand, is read at full size.
    if (full.isValid() && (full.width() > size || full.height() > size))
        reader.setScaledSize(full.scaled(size, size, Qt::KeepAspectRatio));
    return reader.read();
}

QImage ImageThumbnail(const QImage& image, int size)
{
    if (image.isNull() || (image.width() <= size && image.height() <= size))
        return image;
    return image.scaled(size, size, Qt::KeepAspectRatio, Qt::SmoothTransformation);
}
} // namespace

GUIIKPhoto::GUIIKPhoto(const std::optional<QString>& imagePath, const QString& key,
                       const QString& title, const QString& subtitle)
    : mImagePath(imagePath), mKey(key), mTitle(title), mSubtitle(subtitle)
{
    newGuid();
}

// The image set earlier is dropped, so passing no path leaves the photo without a picture until
// setImage is called.
void GUIIKPhoto::setImagePath(const std::optional<QString>& path)
{
    mImage = QImage();
    mImagePath = path;
    newGuid();
}

void GUIIKPhoto::setImage(const QImage& image)
{
    mImage = image;
    newGuid();
}

// A new identifier makes the model miss its cache at the next lookup, so the changed photo gets a
// fresh thumbnail. The entry under the old identifier stays until the next reload.
void GUIIKPhoto::newGuid()
{
    mGuid = QUuid::createUuid().toString(QUuid::WithoutBraces);
}

GUIIKPhoto::Representation_t GUIIKPhoto::imageRepresentationType() const
{
    return mImagePath ? Representation_t::ePath : Representation_t::eImage;
}

QImage GUIIKPhoto::thumbnail(int size) const
{
    // A path takes precedence over an image. The work is done in the calling thread, which for a
    // path means reading and decoding the file.
    return mImagePath ? FileThumbnail(*mImagePath, size) : ImageThumbnail(mImage, size);
}

// The items for the list view; thumbnails are kept by imageUID. They are made on worker
// threads (a large photo takes tens of milliseconds to decode) while a placeholder shows.
class GUIMediaSelectionViewController::Model_t : public QAbstractListModel
{
public:
    explicit Model_t(const GUIMediaSelectionViewController& controller) : mController(controller) {}

    // Jobs not yet started are dropped; running ones end first and their results go nowhere.
    ~Model_t() override
    {
        // Clearing first leaves only the running jobs to wait for. The wait must be here, while
        // the model is still whole, because a running job posts its result to it; calls still
        // queued are discarded with the model.
        mWorkers.clear();
        mWorkers.waitForDone();
    }

    int rowCount(const QModelIndex& parent) const override
    {
        // The list is flat: only the invisible root has rows.
        return parent.isValid() ? 0 : mController.numberOfItems();
    }

    QVariant data(const QModelIndex& index, int role) const override
    {
        const GUIIKPhoto* photo = mController.itemAtIndex(index.row());
        if (!photo)
            return {};
        switch (role)
        {
        case Qt::DisplayRole:
            return photo->imageTitle();
        case Qt::ToolTipRole:
            return photo->imageSubtitle();
        case Qt::DecorationRole:
            return thumbnail(*photo);
        default:
            return {};
        }
    }

    Qt::ItemFlags flags(const QModelIndex& index) const override
    {
        const GUIIKPhoto* photo = mController.itemAtIndex(index.row());
        // Such an item stays enabled, so it is not drawn greyed out, but it can't be selected.
        if (!photo || !photo->isSelectable())
            return Qt::ItemIsEnabled;
        return Qt::ItemIsEnabled | Qt::ItemIsSelectable;
    }

    // Carries over the thumbnails whose identifier still belongs to a photo, so unchanged photos
    // are not decoded again, and lets the rest go. Pending jobs are left alone and still report.
    void reload()
    {
        beginResetModel();
        std::map<QString, QImage> kept;
        for (int i = 0; i < mController.numberOfItems(); ++i)
        {
            const QString& uid = mController.itemAtIndex(i)->imageUID();
            if (const auto found = mThumbnails.find(uid); found != mThumbnails.end())
                kept.insert(*found);
        }
        mThumbnails = std::move(kept);
        endResetModel();
    }

private:
    QImage thumbnail(const GUIIKPhoto& photo) const
    {
        const QString& uid = photo.imageUID();
        if (const auto found = mThumbnails.find(uid); found != mThumbnails.end())
            return found->second;
        // The insertion succeeds only for an identifier not yet waiting, so repeated paintings
        // during a job don't start a second one.
        if (mPending.insert(uid).second)
        {
            // The job holds copies only: the photo may change or go meanwhile.
            const std::optional<QString> path = photo.imagePath();
            const QImage image = photo.image();
            // The cast is needed because data is const, while the result must change the model
            // later.
            const QPointer<Model_t> model(const_cast<Model_t*>(this));
            mWorkers.start(
                [model, uid, path, image]
                {
                    QImage made = path ? FileThumbnail(*path, gcMediaThumbnailSize)
                                       : ImageThumbnail(image, gcMediaThumbnailSize);
                    // Queued to the model, so the inner function runs on the model's thread and
                    // not on the worker.
                    QMetaObject::invokeMethod(
                        model,
                        [model, uid, made = std::move(made)]
                        {
                            if (model)
                                model->thumbnailMade(uid, made);
                        },
                        Qt::QueuedConnection);
                });
        }
        return Placeholder();
    }

    // On the GUI thread: keeps the thumbnail and redraws the items that show it.
    void thumbnailMade(const QString& uid, const QImage& image)
    {
        mPending.erase(uid);
        // A failed read arrives as a null image and is kept as well; the file is then not tried
        // again until the photo gets a new identifier.
        mThumbnails[uid] = image;
        for (int i = 0; i < mController.numberOfItems(); ++i)
            if (mController.itemAtIndex(i)->imageUID() == uid)
                emit dataChanged(index(i), index(i), {Qt::DecorationRole});
    }

    const GUIMediaSelectionViewController& mController;
    // Mutable, because the const data call looks up thumbnails, notes pending jobs and starts
    // workers.
    mutable std::map<QString, QImage> mThumbnails;
    mutable std::set<QString> mPending;
    mutable QThreadPool mWorkers;
};

// The browser is a child of the view and is deleted with it. The model gets a reference to a
// controller still being built, which is fine as its constructor only stores it.
GUIMediaSelectionViewController::GUIMediaSelectionViewController(
    Photos_t photos, GUIMediaSelectionProtocol* delegate)
    : mPhotos(std::move(photos)), mDelegate(delegate), mView(std::make_unique<QWidget>()),
      mBrowser(new QListView(mView.get())), mModel(std::make_unique<Model_t>(*this))
{
    mView->setObjectName(QStringLiteral("GUIMediaSelectionView"));
    mBrowser->setObjectName(QStringLiteral("mBrowser"));
    auto* layout = new QVBoxLayout(mView.get());
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(mBrowser);
    mBrowser->setViewMode(QListView::IconMode);
    mBrowser->setIconSize(QSize(gcMediaThumbnailSize, gcMediaThumbnailSize));
    mBrowser->setResizeMode(QListView::Adjust);
    mBrowser->setMovement(QListView::Static);
    mBrowser->setSelectionMode(QAbstractItemView::ExtendedSelection);
    mBrowser->setDragEnabled(false);
    mBrowser->setEditTriggers(QAbstractItemView::NoEditTriggers);
    mBrowser->setModel(mModel.get());
    // Has to follow setModel, which gives the browser a new selection model; a connection made to
    // an earlier one would miss the changes.
    QObject::connect(mBrowser->selectionModel(), &QItemSelectionModel::selectionChanged,
                     [this] { selectionDidChange(); });
    awakeFromNib();
}

GUIMediaSelectionViewController::~GUIMediaSelectionViewController()
{
    // The view goes first: it refers to the model.
    mView.reset();
}

void GUIMediaSelectionViewController::awakeFromNib()
{
    mModel->reload();
}

GUIIKPhoto* GUIMediaSelectionViewController::itemAtIndex(int index) const
{
    // Covers the row -1 of an invalid index too, so the model can pass rows on unchecked.
    if (index < 0 || index >= numberOfItems())
        return nullptr;
    return mPhotos[static_cast<std::size_t>(index)].get();
}

// Reports one photo even when several are selected, the one in the lowest row: rows 5, 2 and 7
// report row 2. Clearing the selection reports nothing.
void GUIMediaSelectionViewController::selectionDidChange()
{
    const QModelIndexList selected = mBrowser->selectionModel()->selectedIndexes();
    if (selected.isEmpty() || !mDelegate)
        return;
    // The selected indexes come in no promised order, so the lowest row is searched for.
    const auto lowest = std::min_element(selected.begin(), selected.end(),
                                         [](const QModelIndex& a, const QModelIndex& b)
                                         { return a.row() < b.row(); });
    if (GUIIKPhoto* photo = itemAtIndex(lowest->row()))
        mDelegate->mediaSelected(*photo);
}
} // namespace gui
