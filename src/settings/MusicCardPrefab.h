/*
 * Holds what one music entry displays and announces changes through a single signal. The settings
 * page drives it: exactly one of Play() and Stop() is called on each entry when the selection is
 * marked, and no sound is started here. Visibility is separate from the playing mark, except that
 * Play() also uncovers the entry.
 */
#pragma once

#include <QObject>

namespace settings {

// One entry of the settings page's music row; the now-playing indicator shows on the
// entry that is the selected music.
class MusicCardPrefab : public QObject {
    Q_OBJECT
    Q_PROPERTY(int index READ index CONSTANT)
    Q_PROPERTY(QString title READ title NOTIFY changed)
    Q_PROPERTY(QString author READ author NOTIFY changed)
    Q_PROPERTY(bool shown READ shown NOTIFY changed)
    Q_PROPERTY(bool isPlaying READ isPlaying NOTIFY changed)
    Q_PROPERTY(bool musicAnimationShown READ musicAnimationShown NOTIFY changed)

public:
    MusicCardPrefab(int index, QString title, QString author, QObject* parent = nullptr)
        : QObject(parent)
        , m_index(index)
        , m_title(std::move(title))
        , m_author(std::move(author))
    {
        m_musicAnimationShown = m_isPlaying;
    }

    void Play()
    {
        // A selected entry must be visible, so marking the user's file brings back an entry hidden
        // earlier.
        m_shown = true;
        m_isPlaying = true;
        m_musicAnimationShown = true;
        Q_EMIT changed();
    }
    void Stop()
    {
        // Visibility is left alone: a deselected entry stays in the row, and a hidden one stays
        // hidden.
        m_isPlaying = false;
        m_musicAnimationShown = false;
        Q_EMIT changed();
    }

    int index() const { return m_index; }
    QString title() const { return m_title; }
    QString author() const { return m_author; }
    bool shown() const { return m_shown; }
    bool isPlaying() const { return m_isPlaying; }
    bool musicAnimationShown() const { return m_musicAnimationShown; }

    void SetShown(bool shown)
    {
        if (shown == m_shown)
            return;
        m_shown = shown;
        Q_EMIT changed();
    }
    void SetTitle(const QString& title)
    {
        m_title = title;
        Q_EMIT changed();
    }
    void SetAuthor(const QString& author)
    {
        m_author = author;
        Q_EMIT changed();
    }

Q_SIGNALS:
    // Shared by the five properties that can change, so one emission makes bindings read all of
    // them again; the index is constant and needs none.
    void changed();

private:
    int m_index;
    QString m_title;
    QString m_author;
    bool m_shown = true;
    bool m_isPlaying = false;
    bool m_musicAnimationShown = false;
};

} // namespace settings
