/*
 * Registration fills a map of SAdapter records keyed by class id: Add resets a record and returns
 * a typed CAdapter whose chained calls wrap each typed lambda in one taking CPrxNode* or void*,
 * cast back to P or E when called. Check goes over the routed class ids, takes each top proxy
 * filed under its own class and fetches its engine object through the adapter's top function.
 * CheckNode then compares one pair in a fixed order (properties, comparisons, child list coverage,
 * child counts and each child in turn, then the digest) and returns the first difference as text,
 * empty on agreement. EngineState writes digests and unsaved fields into one text, so two engine
 * states can be compared as strings.
 */
#pragma once

// The mirror checker: walks every proxy the root holds together with the
// engine object it mirrors, through one adapter per class id, and reports
// the first difference as a path ("UniverseManager/Universe[0]: level 17 is
// 0, engine 255"). The proxy side is walked generically (the child lists of
// CPrxNode); an adapter tells the engine side: its children of each kind,
// the digest policy, and the mirrored fields outside the digest. A proxy
// class without an adapter fails the check, so every branch of the mirror
// registers its classes (tests/support/MirrorAdapters.h).

#include "engine/Engine.h"
#include "engine/core/CmdVocabulary.h"
#include "engine/core/Digest.h"
#include "proxy/ProxyTavrik.h"
#include "proxy/core/PrxNode.h"

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

class CMirrorCheck
{
public:
    // One kind of child under an engine object: count says how many the engine holds, child
    // fetches the i-th, both taking the parent as void*; childClass is matched against the proxy's
    // child lists and name goes into the reported path.
    struct SChildKind
    {
        TCmdClass childClass;
        std::string name;
        std::function<size_t(void*)> count;
        std::function<void*(void*, size_t)> child;
    };
    struct SProperty
    {
        std::string name;
        // 0 for a single field, else the number of indexed fields.
        size_t count = 0;
        // For a single field both functions are called once with index 0; the two texts must match
        // exactly, so both sides have to format a value the same way.
        std::function<std::string(CPrxNode*, size_t)> proxy;
        std::function<std::string(void*, size_t)> engine;
    };
    // A check of several mirrored fields at once: an empty text when the
    // proxy agrees with the engine, else what differs.
    struct SComparison
    {
        std::string name;
        std::function<std::string(CPrxNode*, void*)> compare;
    };
    // Everything the checker knows about one class id, built empty by Add and filled through
    // CAdapter.
    struct SAdapter
    {
        TCmdClass classId = TCmdClass::Unknown;
        std::string name;
        // For a top proxy: its engine object.
        std::function<void*(CEngine&)> top;
        std::vector<SChildKind> children;
        // Null with a reason: the class is not digest-mirrored.
        std::function<CDigest(void*)> digest;
        // Check, CheckNode and EngineState look only at whether digest is set; this reason is
        // stored but not read by them.
        std::string notDigested;
        std::vector<SProperty> properties;
        std::vector<SComparison> comparisons;
        // Engine fields outside the show file that a round trip compares.
        std::vector<std::pair<std::string, std::function<std::string(void*)>>> unsaved;
    };

    // Typed registration of one class: P the proxy class, E the engine's.
    template <typename P, typename E> class CAdapter
    {
    public:
        // Holds a reference into the checker's map; std::map keeps element references valid across
        // later inserts, so the builder stays usable while other classes are added, but not after
        // the checker is gone.
        explicit CAdapter(SAdapter& adapter) : m_adapter(adapter) {}

        CAdapter& Top(std::function<E*(CEngine&)> find)
        {
            // The E* the finder returns becomes void*; every later cast back to E relies on this
            // being the adapter's engine type.
            m_adapter.top = [find](CEngine& engine) -> void* { return find(engine); };
            return *this;
        }
        template <typename EChild>
        CAdapter& Children(TCmdClass childClass, const std::string& name, std::function<size_t(E&)> count,
                           std::function<EChild*(E&, size_t)> child)
        {
            // The void* handed to these lambdas is whatever the top function or a parent's child
            // function returned, so EChild must be the E of the adapter registered for childClass,
            // or the cast is wrong.
            m_adapter.children.push_back(
                SChildKind{childClass, name, [count](void* e) { return count(*static_cast<E*>(e)); },
                           [child](void* e, size_t i) -> void* { return child(*static_cast<E*>(e), i); }});
            return *this;
        }
        // The proxy's digest equals the engine object's own.
        CAdapter& DigestEqual()
        {
            // Needs E to have GetDigest yielding a CDigest.
            m_adapter.digest = [](void* e) { return static_cast<E*>(e)->GetDigest(); };
            return *this;
        }
        CAdapter& DigestEqual(std::function<CDigest(E&)> digest)
        {
            m_adapter.digest = [digest](void* e) { return digest(*static_cast<E*>(e)); };
            return *this;
        }
        CAdapter& NotDigestMirrored(const std::string& reason)
        {
            // Clearing digest undoes an earlier DigestEqual in the same chain; CheckNode then
            // skips the digest step for this class.
            m_adapter.digest = nullptr;
            m_adapter.notDigested = reason;
            return *this;
        }
        CAdapter& Property(const std::string& name, std::function<std::string(P&)> proxy,
                           std::function<std::string(E&)> engine)
        {
            m_adapter.properties.push_back(
                SProperty{name, 0, [proxy](CPrxNode* p, size_t) { return proxy(*static_cast<P*>(p)); },
                          [engine](void* e, size_t) { return engine(*static_cast<E*>(e)); }});
            return *this;
        }
        // With count 3 the getters are called for indexes 0, 1 and 2, and a difference is reported
        // under "name 1" style names.
        CAdapter& Properties(const std::string& name, size_t count,
                             std::function<std::string(P&, size_t)> proxy,
                             std::function<std::string(E&, size_t)> engine)
        {
            m_adapter.properties.push_back(SProperty{
                name, count, [proxy](CPrxNode* p, size_t i) { return proxy(*static_cast<P*>(p), i); },
                [engine](void* e, size_t i) { return engine(*static_cast<E*>(e), i); }});
            return *this;
        }
        // The function returns an empty text when proxy and engine agree, else the difference,
        // which is appended after the name.
        CAdapter& Compare(const std::string& name, std::function<std::string(P&, E&)> compare)
        {
            m_adapter.comparisons.push_back(SComparison{name, [compare](CPrxNode* p, void* e) {
                                                            return compare(*static_cast<P*>(p),
                                                                           *static_cast<E*>(e));
                                                        }});
            return *this;
        }
        // Unsaved fields feed only EngineState; CheckNode never reads them.
        CAdapter& Unsaved(const std::string& name, std::function<std::string(E&)> field)
        {
            m_adapter.unsaved.push_back({name, [field](void* e) { return field(*static_cast<E*>(e)); }});
            return *this;
        }

    private:
        SAdapter& m_adapter;
    };

    // operator[] creates or reuses the slot and the fresh SAdapter replaces it, so registering a
    // class id twice keeps only the second registration.
    template <typename P, typename E> CAdapter<P, E> Add(TCmdClass classId, const std::string& name)
    {
        SAdapter& adapter = m_adapters[static_cast<int>(classId)];
        adapter = SAdapter();
        adapter.classId = classId;
        adapter.name = name;
        return CAdapter<P, E>(adapter);
    }

    // Returns a pointer into the map, or null for a class never added.
    const SAdapter* Find(TCmdClass classId) const
    {
        const auto it = m_adapters.find(static_cast<int>(classId));
        return it == m_adapters.end() ? nullptr : &it->second;
    }

    // Every top proxy of the root against its engine object.
    ::testing::AssertionResult Check(CProxyTavrik& root, CEngine& engine) const
    {
        for (int classId = 0; classId < CProxy::kRoutedClasses; ++classId)
        {
            CPrxNode* top = root.GetTopProxy(classId);
            // A top proxy appears once, under its own class.
            if (!top || static_cast<int>(top->GetClassId()) != classId)
            {
                continue;
            }
            const SAdapter* adapter = Find(top->GetClassId());
            if (!adapter)
            {
                // The walk stops at the first failing class, so classes with higher ids go
                // unchecked in that run.
                return ::testing::AssertionFailure() << "no adapter for class " << classId;
            }
            if (!adapter->top)
            {
                return ::testing::AssertionFailure()
                       << adapter->name << ": the adapter of class " << classId << " names no engine object";
            }
            // A null result means the engine lacks the object the proxy mirrors.
            void* object = adapter->top(engine);
            if (!object)
            {
                return ::testing::AssertionFailure() << adapter->name << ": the engine has no object";
            }
            std::string failure = CheckNode(adapter->name, top, object);
            if (!failure.empty())
            {
                return ::testing::AssertionFailure() << failure;
            }
        }
        return ::testing::AssertionSuccess();
    }

    // One proxy and its engine object, with everything below them.
    ::testing::AssertionResult CheckOne(const std::string& path, CPrxNode* proxy, void* object) const
    {
        // Lets a test check a subtree with a path prefix of its own; object must be of the engine
        // type registered for the proxy's class.
        const std::string failure = CheckNode(path, proxy, object);
        return failure.empty() ? ::testing::AssertionSuccess() : ::testing::AssertionFailure() << failure;
    }

    // The engine's state that a round trip compares beyond the show file:
    // every top object's digest and the unsaved fields of every adapter.
    std::string EngineState(CProxyTavrik& root, CEngine& engine) const
    {
        std::ostringstream text;
        for (int classId = 0; classId < CProxy::kRoutedClasses; ++classId)
        {
            CPrxNode* top = root.GetTopProxy(classId);
            // Unlike Check, classes without an adapter, top function or engine object are skipped
            // silently here rather than failing.
            if (!top || static_cast<int>(top->GetClassId()) != classId)
            {
                continue;
            }
            const SAdapter* adapter = Find(top->GetClassId());
            void* object = adapter && adapter->top ? adapter->top(engine) : nullptr;
            if (object)
            {
                Describe(text, adapter->name, *adapter, object);
            }
        }
        return text.str();
    }

private:
    void Describe(std::ostringstream& text, const std::string& path, const SAdapter& adapter,
                  void* object) const
    {
        if (adapter.digest)
        {
            text << path << " digest " << adapter.digest(object).ToText() << "\n";
        }
        for (const auto& field : adapter.unsaved)
        {
            text << path << " " << field.first << " = " << field.second(object) << "\n";
        }
        // A child kind is descended only when its adapter or some adapter below it has unsaved
        // fields; children visited this way also get their digest lines written.
        for (const SChildKind& kind : adapter.children)
        {
            const SAdapter* childAdapter = Find(kind.childClass);
            if (!childAdapter || (childAdapter->unsaved.empty() && !HasUnsavedBelow(*childAdapter)))
            {
                continue;
            }
            const size_t count = kind.count(object);
            for (size_t i = 0; i < count; ++i)
            {
                // Null children are skipped, whereas CheckNode reports them as missing.
                if (void* child = kind.child(object, i))
                {
                    Describe(text, path + "/" + kind.name + "[" + std::to_string(i) + "]", *childAdapter,
                             child);
                }
            }
        }
    }
    bool HasUnsavedBelow(const SAdapter& adapter, int depth = 0) const
    {
        // The depth cap ends the search when child kinds form a cycle, for example a class listing
        // itself as a child; past depth 16 the answer is false.
        if (depth > 16)
        {
            return false;
        }
        for (const SChildKind& kind : adapter.children)
        {
            const SAdapter* child = Find(kind.childClass);
            if (child && (!child->unsaved.empty() || HasUnsavedBelow(*child, depth + 1)))
            {
                return true;
            }
        }
        return false;
    }

    std::string CheckNode(const std::string& path, CPrxNode* proxy, void* object) const
    {
        const SAdapter* adapter = Find(proxy->GetClassId());
        if (!adapter)
        {
            // A child proxy of an unregistered class fails here, at its own path.
            return path + ": no adapter for class " + std::to_string(static_cast<int>(proxy->GetClassId()));
        }
        for (const SProperty& property : adapter->properties)
        {
            // A count of 0 is treated as one field read at index 0.
            const size_t count = property.count == 0 ? 1 : property.count;
            for (size_t i = 0; i < count; ++i)
            {
                const std::string mirrored = property.proxy(proxy, i);
                const std::string original = property.engine(object, i);
                if (mirrored != original)
                {
                    // A single field fails as "path: name is X, engine Y"; an indexed one puts its
                    // index after the name.
                    const std::string name =
                        property.count == 0 ? property.name : property.name + " " + std::to_string(i);
                    return path + ": " + name + " is " + mirrored + ", engine " + original;
                }
            }
        }
        // Comparisons run only once every property agrees, so a property difference is always the
        // one reported first.
        for (const SComparison& comparison : adapter->comparisons)
        {
            const std::string difference = comparison.compare(proxy, object);
            if (!difference.empty())
            {
                return path + ": " + comparison.name + " " + difference;
            }
        }
        // Every child list of the proxy must be one the adapter checks.
        for (size_t l = 0; l < proxy->GetCountChildList(); ++l)
        {
            // Guards against a proxy child list that no registered kind covers, which would
            // otherwise be skipped unseen by the loop below.
            const CPrxChildListBase* list = proxy->GetChildList(l);
            bool known = false;
            for (const SChildKind& kind : adapter->children)
            {
                known = known || kind.childClass == list->GetChildClass();
            }
            if (!known)
            {
                return path + ": no adapter covers its children of class " +
                       std::to_string(static_cast<int>(list->GetChildClass()));
            }
        }
        for (const SChildKind& kind : adapter->children)
        {
            // The reverse direction: each kind the adapter names must exist as a child list on the
            // proxy.
            const CPrxChildListBase* list = proxy->FindChildList(kind.childClass);
            if (!list)
            {
                return path + ": the proxy keeps no " + kind.name + " children";
            }
            const size_t engineCount = kind.count(object);
            // Counts are compared before any child is visited, so a missing or extra proxy is
            // reported at the parent, not as a child difference.
            if (list->GetCount() != engineCount)
            {
                return path + ": " + std::to_string(list->GetCount()) + " " + kind.name +
                       " proxies, engine " + std::to_string(engineCount);
            }
            for (size_t i = 0; i < engineCount; ++i)
            {
                const std::string childPath = path + "/" + kind.name + "[" + std::to_string(i) + "]";
                void* child = kind.child(object, i);
                if (!child)
                {
                    return childPath + ": the engine has no object";
                }
                // Depth-first: the first differing descendant is returned ahead of anything left
                // to check at this node, its digest included.
                const std::string failure = CheckNode(childPath, list->GetNode(i), child);
                if (!failure.empty())
                {
                    return failure;
                }
            }
        }
        // The digest comes last, so a digest difference is reported only when every property,
        // comparison and child of this node has agreed.
        if (adapter->digest)
        {
            const CDigest mirrored = proxy->GetDigest();
            const CDigest original = adapter->digest(object);
            if (mirrored != original)
            {
                return path + ": digest " + mirrored.ToText() + ", engine " + original.ToText();
            }
        }
        return std::string();
    }

    // Keyed by class id as int; Add and Find are the only ways in.
    std::map<int, SAdapter> m_adapters;
};
