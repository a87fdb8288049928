#include "GUI/gui_MediaSelectionViewController.h"

#include <QAbstractListModel>
#include <QImageReader>
#include <QListView>
#include <QUuid>
#include <QVBoxLayout>

#include <algorithm>
#include <map>

namespace gui
{
GUIIKPhoto::GUIIKPhoto(const std::optional<QString>& imagePath, const QString& key,
                       const QString& title, const QString& subtitle)
    : mImagePath(imagePath), mKey(key), mTitle(title), mSubtitle(subtitle)
{
    newGuid();
}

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
    if (!mImagePath)
    {
        if (mImage.isNull() || (mImage.width() <= size && mImage.height() <= size))
            return mImage;
        return mImage.scaled(size, size, Qt::KeepAspectRatio, Qt::SmoothTransformation);
    }
    QImageReader reader(*mImagePath);
    reader.setAutoTransform(true);
    const QSize full = reader.size();
    if (full.isValid() && (full.width() > size || full.height() > size))
        reader.setScaledSize(full.scaled(size, size, Qt::KeepAspectRatio));
    return reader.read();
}

// The items for the list view; thumbnails are kept by imageUID.
class GUIMediaSelectionViewController::Model_t : public QAbstractListModel
{
public:
    explicit Model_t(const GUIMediaSelectionViewController& controller) : mController(controller) {}

    int rowCount(const QModelIndex& parent) const override
    {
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
        if (!photo || !photo->isSelectable())
            return Qt::ItemIsEnabled;
        return Qt::ItemIsEnabled | Qt::ItemIsSelectable;
    }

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
        auto found = mThumbnails.find(photo.imageUID());
        if (found == mThumbnails.end())
            found =
                mThumbnails.emplace(photo.imageUID(), photo.thumbnail(gcMediaThumbnailSize)).first;
        return found->second;
    }

    const GUIMediaSelectionViewController& mController;
    mutable std::map<QString, QImage> mThumbnails;
};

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
    if (index < 0 || index >= numberOfItems())
        return nullptr;
    return mPhotos[static_cast<std::size_t>(index)].get();
}

void GUIMediaSelectionViewController::selectionDidChange()
{
    const QModelIndexList selected = mBrowser->selectionModel()->selectedIndexes();
    if (selected.isEmpty() || !mDelegate)
        return;
    const auto lowest = std::min_element(selected.begin(), selected.end(),
                                         [](const QModelIndex& a, const QModelIndex& b)
                                         { return a.row() < b.row(); });
    if (GUIIKPhoto* photo = itemAtIndex(lowest->row()))
        mDelegate->mediaSelected(*photo);
}
} // namespace gui
