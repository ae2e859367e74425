#pragma once

#include <QHash>
#include <QObject>
#include <QPointer>

#include <typeindex>
#include <vector>

namespace engine {

// The single-instance rule of the app-wide controllers, as one registry per app so every
// test starts afresh:
// - Instance<T>() returns the registered T, registering one created on demand (named after
//   the type) when there is none or it was destroyed;
// - Adopt(object) registers a newly created T unless a live one is registered already, in
//   which case the newcomer is refused and the caller destroys it.
class Singletons {
public:
    Singletons() = default;
    Singletons(const Singletons&) = delete;
    Singletons& operator=(const Singletons&) = delete;
    // Deletes the ones it made, except those something else destroyed already.
    ~Singletons()
    {
        for (const QPointer<QObject>& object : m_owned)
            delete object.data();
    }

    template <class T>
    T* Instance()
    {
        if (T* existing = registered<T>())
            return existing;
        auto* instance = new T;
        instance->setObjectName(
            QString::fromLatin1(T::staticMetaObject.className()).section(u':', -1));
        m_owned.emplace_back(instance);
        m_instances.insert(std::type_index(typeid(T)), instance);
        return instance;
    }

    template <class T>
    bool Adopt(T* candidate)
    {
        T* existing = registered<T>();
        if (existing && existing != candidate)
            return false;
        m_instances.insert(std::type_index(typeid(T)), candidate);
        return true;
    }

    template <class T>
    T* registered() const
    {
        const QPointer<QObject> object = m_instances.value(std::type_index(typeid(T)));
        return qobject_cast<T*>(object.data());
    }

private:
    QHash<std::type_index, QPointer<QObject>> m_instances;
    std::vector<QPointer<QObject>> m_owned;
};

} // namespace engine
