// Reference peer for the app's data files: the same record classes the app reads and
// writes, serialized by the runtime's own BinaryFormatter. The interop test uses it to
// produce files the app must read and to check that files the app writes are readable
// by BinaryFormatter.
//
// Build: mcs -out:Tovi.exe Tovi.cs   (the assembly's simple name must be "Tovi": that is
// the library name the app writes into its files, so BinaryFormatter resolves the
// record classes to this executable.)
//
//   mono Tovi.exe samples DIR        write NAME.bin + NAME.json for a set of samples, and
//                                    NAME.app.json where the app loads NAME.bin differently
//   mono Tovi.exe dump FILE          print FILE's root record as JSON
//   mono Tovi.exe bench FILE RUNS    time reading and writing a Quotes file in process

using System;
using System.Collections;
using System.Collections.Generic;
using System.Diagnostics;
using System.Globalization;
using System.IO;
using System.Linq;
using System.Reflection;
using System.Runtime.Serialization.Formatters.Binary;
using System.Text;

[Serializable]
public class PersonalData
{
    public Notifications Notifications;
    public Gestures Gestures;
    public Music Music;
    public Requests Requests;
    public bool IncludeOwnQuotes;
}

[Serializable]
public class Notifications
{
    public bool NewQuotesNotification;
    public bool ScheduledNotification;
    public int QuotesPerDay;
    public DateTime StartingTime;
    public DateTime EndingTime;
    public List<WeekendDays> Days;
    public int QuotesSource;
}

[Serializable]
public enum WeekendDays { Monday = 0, Tuesday, Wednesday, Thursday, Friday, Saturday, Sunday }

[Serializable]
public class Gestures
{
    public bool DoubleTap;
    public bool SlideTap;
    public bool LongTap;
}

[Serializable]
public class Music
{
    public bool Play;
    public int MusicIndex;
    public string CustomMusicLocation;
}

[Serializable]
public class Requests
{
    public DateTime NextResetDate;
    public int CurrentRequestsSent;
}

[Serializable]
public class Quotes
{
    public List<string> List;
    public int BuildNumber;
    public DateTime LastUpdateTime;
}

[Serializable]
public class FavoritesList
{
    public List<QuoteWithCategory> Quotes;
}

[Serializable]
public class QuoteWithCategory
{
    public string Text;
    public string Category;
}

[Serializable]
public class Categories
{
    public List<string> List;
}

// Written by earlier releases; still found on users' devices.
[Serializable]
public class Favorites
{
    public List<string> favs;
    public List<int> globalFavs;
    public List<int> verified;
}

// Written by earlier releases; still found on users' devices.
[Serializable]
public class UserData
{
    public float buildIndex;
    public bool themeOriginal;
    public bool nots;
    public bool music;
    public float musicIndex;
    public string customMusicLink;
}

static class Json
{
    // DateTime keeps its kind in the top two bits of one private UInt64. The name differs
    // between corlib flavours (referencesource "dateData", corefx "_dateData").
    static readonly FieldInfo DateDataField = FindDateDataField();

    static FieldInfo FindDateDataField()
    {
        const BindingFlags flags = BindingFlags.Instance | BindingFlags.NonPublic;
        var field = typeof(DateTime).GetField("_dateData", flags) ?? typeof(DateTime).GetField("dateData", flags);
        if (field == null || field.FieldType != typeof(ulong))
            throw new InvalidOperationException("this runtime's DateTime has no 64-bit dateData field");
        return field;
    }

    public static ulong RawOf(DateTime value)
    {
        return (ulong)DateDataField.GetValue(value);
    }

    // Builds a DateTime with any raw kind, including 3 (local, ambiguous during the DST
    // fall-back hour), which no public constructor can produce.
    public static DateTime FromRaw(long ticks, ulong kind)
    {
        object boxed = new DateTime(0);
        DateDataField.SetValue(boxed, (ulong)ticks | (kind << 62));
        return (DateTime)boxed;
    }

    public static string Dump(object root)
    {
        return Dump(root, false);
    }

    // The dump of what the app holds after loading `root`. The app has no null lists or
    // records: a null list loads as an empty one, a null record as that record with the
    // app's defaults, and a null entry of a list of records is left out. Null texts stay
    // null, in lists too. Files the app writes back carry exactly this, so it is also what
    // BinaryFormatter reads from them.
    public static string DumpAsApp(object root)
    {
        return Dump(root, true);
    }

    static string Dump(object root, bool asApp)
    {
        var sb = new StringBuilder();
        sb.Append("{\"class\": ");
        String(sb, root.GetType().Name);
        sb.Append(", \"value\": ");
        Value(sb, root, root.GetType(), asApp);
        sb.Append('}');
        return sb.ToString();
    }

    static bool IsRecord(Type type)
    {
        return type.IsClass && type.IsSerializable && type != typeof(string) && !typeof(IList).IsAssignableFrom(type);
    }

    // `declared` is the member's or list entry's type, which a null value cannot tell.
    static void Value(StringBuilder sb, object value, Type declared, bool asApp)
    {
        if (value == null)
        {
            if (!asApp || declared == typeof(string)) sb.Append("null");
            else if (typeof(IList).IsAssignableFrom(declared)) sb.Append("[]");
            else if (IsRecord(declared)) Value(sb, AppDefaults.Of(declared), declared, asApp);
            else throw new InvalidOperationException("no app form for a null " + declared.FullName);
            return;
        }
        var type = value.GetType();
        if (type == typeof(bool)) sb.Append((bool)value ? "true" : "false");
        else if (type == typeof(int)) sb.Append(((int)value).ToString(CultureInfo.InvariantCulture));
        else if (type == typeof(float)) Float(sb, (float)value);
        else if (type == typeof(string)) String(sb, (string)value);
        else if (type.IsEnum) sb.Append(Convert.ToInt64(value).ToString(CultureInfo.InvariantCulture));
        else if (type == typeof(DateTime))
        {
            ulong raw = RawOf((DateTime)value);
            sb.Append("{\"ticks\": ").Append((raw & 0x3FFFFFFFFFFFFFFFUL).ToString(CultureInfo.InvariantCulture));
            sb.Append(", \"kind\": ").Append((raw >> 62).ToString(CultureInfo.InvariantCulture)).Append('}');
        }
        else if (value is IList)
        {
            // IList walks the first Count entries only, never the spare capacity.
            var list = (IList)value;
            Type element = type.IsGenericType ? type.GetGenericArguments()[0] : typeof(object);
            bool dropNulls = asApp && IsRecord(element);
            sb.Append('[');
            bool first = true;
            for (int i = 0; i < list.Count; i++)
            {
                if (list[i] == null && dropNulls) continue;
                if (!first) sb.Append(", ");
                first = false;
                Value(sb, list[i], element, asApp);
            }
            sb.Append(']');
        }
        else if (type.IsSerializable && type.IsClass)
        {
            sb.Append('{');
            bool first = true;
            foreach (var field in Fields(type))
            {
                if (!first) sb.Append(", ");
                first = false;
                String(sb, field.Name);
                sb.Append(": ");
                Value(sb, field.GetValue(value), field.FieldType, asApp);
            }
            sb.Append('}');
        }
        else throw new InvalidOperationException("no JSON form for " + type.FullName);
    }

    // Declaration order: metadata tokens follow the source order, GetFields' order is not promised.
    static IEnumerable<FieldInfo> Fields(Type type)
    {
        return type.GetFields(BindingFlags.Instance | BindingFlags.Public).OrderBy(f => f.MetadataToken);
    }

    static void Float(StringBuilder sb, float value)
    {
        if (float.IsNaN(value) || float.IsInfinity(value))
            throw new InvalidOperationException("JSON cannot hold " + value.ToString(CultureInfo.InvariantCulture));
        sb.Append(value.ToString("R", CultureInfo.InvariantCulture));
    }

    static void String(StringBuilder sb, string s)
    {
        sb.Append('"');
        foreach (char c in s)
        {
            switch (c)
            {
            case '"': sb.Append("\\\""); break;
            case '\\': sb.Append("\\\\"); break;
            case '\n': sb.Append("\\n"); break;
            case '\r': sb.Append("\\r"); break;
            case '\t': sb.Append("\\t"); break;
            default:
                if (c < 0x20) sb.Append("\\u").Append(((int)c).ToString("x4", CultureInfo.InvariantCulture));
                else sb.Append(c);
                break;
            }
        }
        sb.Append('"');
    }
}

// What the app puts in place of a null record: its own defaults, which are not the C#
// classes' (a new Music here plays nothing, the app's plays track 1).
static class AppDefaults
{
    public static object Of(Type type)
    {
        if (type == typeof(Music)) return new Music { Play = true, MusicIndex = 1, CustomMusicLocation = "" };
        if (type == typeof(Gestures)) return new Gestures();
        // Notifications and Requests default to times taken from the clock when the file is
        // loaded, so no dump written now can hold them: samples keep those records non-null.
        throw new InvalidOperationException("the app has no fixed default for a null " + type.Name + "; keep it out of the samples");
    }
}

static class Samples
{
    const long TicksPerHour = 36000000000L;
    const long Jan2024 = 638396640000000000L;   // 2024-01-01T00:00:00
    const long Oct2023Dst = 638341452000000000L; // 2023-10-29T03:00:00, the repeated hour in Bucharest

    static DateTime Unspecified(long ticks) { return new DateTime(ticks, DateTimeKind.Unspecified); }
    static DateTime Utc(long ticks) { return new DateTime(ticks, DateTimeKind.Utc); }
    static DateTime Local(long ticks) { return new DateTime(ticks, DateTimeKind.Local); }
    static DateTime Kind3(long ticks) { return Json.FromRaw(ticks, 3); }

    // Strings whose UTF-8 length differs from their UTF-16 length, that need escaping in
    // JSON, or whose length prefix takes more than one byte.
    const string Diacritics = "Înțelepciunea își are rădăcina în școală; Ș și Ț mari, â și ă mici.";
    const string Emoji = "Zâmbește 😊 mereu 🇷🇴";
    const string LineBreaks = "Primul rând@Al doilea rând@@După un rând gol@";
    const string Escapes = "\"ghilimele\" \\ backslash\ttab\nlinie nouă\r\u0001\u001f/";

    static string Long(int minBytes)
    {
        var sb = new StringBuilder();
        for (int i = 0; Encoding.UTF8.GetByteCount(sb.ToString()) < minBytes; i++)
            sb.Append("Șir lung nr. ").Append(i).Append(" — țăran, râu, pâine. ");
        return sb.ToString();
    }

    public static IEnumerable<KeyValuePair<string, object>> All()
    {
        var samples = new List<KeyValuePair<string, object>>();
        Action<string, object> add = (name, value) => samples.Add(new KeyValuePair<string, object>(name, value));

        add("personal_defaults", new PersonalData {
            Notifications = new Notifications { Days = new List<WeekendDays>() },
            Gestures = new Gestures(),
            Music = new Music { CustomMusicLocation = "" },
            Requests = new Requests(),
            IncludeOwnQuotes = true,
        });

        add("personal_two_days", new PersonalData {
            Notifications = new Notifications {
                NewQuotesNotification = true,
                ScheduledNotification = false,
                QuotesPerDay = 5,
                StartingTime = Local(Jan2024 + 8 * TicksPerHour),
                EndingTime = Utc(Jan2024 + 22 * TicksPerHour + 1234567),
                Days = new List<WeekendDays> { WeekendDays.Monday, WeekendDays.Sunday },
                QuotesSource = 1,
            },
            Gestures = new Gestures { DoubleTap = true, SlideTap = false, LongTap = true },
            Music = new Music { Play = true, MusicIndex = 3, CustomMusicLocation = "/storage/emulated/0/Muzică/Țară și râu 🎵.mp3" },
            Requests = new Requests { NextResetDate = Kind3(Oct2023Dst + 1), CurrentRequestsSent = 42 },
            IncludeOwnQuotes = false,
        });

        // Capacity 10 for 7 days: the backing enum array carries spare slots.
        var allDays = new List<WeekendDays>(10);
        for (var d = WeekendDays.Monday; d <= WeekendDays.Sunday; d++) allDays.Add(d);
        add("personal_all_days", new PersonalData {
            Notifications = new Notifications {
                NewQuotesNotification = false,
                ScheduledNotification = true,
                QuotesPerDay = int.MaxValue,
                StartingTime = Utc(DateTime.MaxValue.Ticks),
                EndingTime = Kind3(DateTime.MaxValue.Ticks),
                Days = allDays,
                QuotesSource = 2,
            },
            Gestures = new Gestures { DoubleTap = false, SlideTap = true, LongTap = false },
            Music = new Music { Play = false, MusicIndex = int.MinValue, CustomMusicLocation = null },
            Requests = new Requests { NextResetDate = Local(DateTime.MaxValue.Ticks), CurrentRequestsSent = -1 },
            IncludeOwnQuotes = true,
        });

        add("personal_nulls", new PersonalData {
            Notifications = new Notifications {
                ScheduledNotification = true,
                QuotesPerDay = -7,
                StartingTime = Kind3(0),
                EndingTime = Local(0),
                Days = null,
                // A source of a later version: kept as it is.
                QuotesSource = 7,
            },
            Gestures = null,
            Music = null,
            Requests = new Requests { NextResetDate = Utc(0), CurrentRequestsSent = int.MaxValue },
        });

        add("quotes_empty", new Quotes { List = new List<string>(), BuildNumber = 0, LastUpdateTime = new DateTime(0) });

        add("quotes_one", new Quotes {
            List = new List<string> { Diacritics + "@— Autor Necunoscut" },
            BuildNumber = -2147483647,
            LastUpdateTime = Utc(Jan2024),
        });

        add("quotes_null_list", new Quotes { List = null, BuildNumber = 1, LastUpdateTime = Kind3(1) });

        // A thousand quotes as a real file has them, plus the awkward ones. A few string
        // objects recur, so BinaryFormatter writes references to their first occurrence;
        // the capacity leaves a tail of empty slots in the backing array.
        var shared = "Citat repetat@— același obiect";
        var large = new List<string>(1500);
        for (int i = 0; i < 1000; i++)
        {
            if (i % 97 == 5) large.Add(shared);
            else if (i == 10) large.Add(null);
            else if (i == 11) large.Add("");
            else if (i == 12) large.Add(Emoji);
            else if (i == 13) large.Add(Escapes);
            else if (i == 14) large.Add(Long(300));
            else if (i == 15) large.Add(Long(17000));
            else large.Add("Citatul " + i + ": " + Diacritics.Substring(0, i % Diacritics.Length) + "@— Autor " + i);
        }
        add("quotes_large", new Quotes { List = large, BuildNumber = 20240101, LastUpdateTime = Local(Jan2024 - 1) });

        var category = "Înțelepciune";
        add("favoriteslist", new FavoritesList {
            Quotes = new List<QuoteWithCategory>(8) {
                new QuoteWithCategory { Text = Diacritics, Category = category },
                new QuoteWithCategory { Text = Emoji, Category = category },
                new QuoteWithCategory { Text = null, Category = "Iubire" },
                null,
                new QuoteWithCategory { Text = LineBreaks, Category = category },
                new QuoteWithCategory { Text = "", Category = null },
            },
        });
        // The same entry object twice: the second is only a reference to the first.
        var favorites = (FavoritesList)samples[samples.Count - 1].Value;
        favorites.Quotes.Add(favorites.Quotes[0]);

        add("favoriteslist_empty", new FavoritesList { Quotes = new List<QuoteWithCategory>() });

        add("favoriteslist_null", new FavoritesList { Quotes = null });

        add("categories", new Categories {
            List = new List<string> { "Motivație", "Știință", "Țară", "Ăsta", "Îndemn", "Âmbele", "", null, Emoji, category, category },
        });

        add("categories_empty", new Categories { List = new List<string>() });

        add("favorites_old", new Favorites {
            favs = new List<string>(16) { Diacritics, null, "", LineBreaks, Diacritics },
            globalFavs = new List<int>(8) { 0, -1, 1, int.MaxValue, int.MinValue, 255, 256, 65536 },
            verified = new List<int>(),
        });

        // Lists built empty share the runtime's one static empty array, so the second and
        // third _items are references to the first list's array.
        add("favorites_old_empty", new Favorites { favs = new List<string>(), globalFavs = new List<int>(), verified = new List<int>() });

        // One list object behind two fields.
        var sharedList = new List<int> { 3, 1, 4, 1, 5 };
        add("favorites_old_shared_list", new Favorites { favs = new List<string> { "" }, globalFavs = sharedList, verified = sharedList });

        add("favorites_old_nulls", new Favorites { favs = null, globalFavs = new List<int>(4) { 7 }, verified = null });

        add("userdata_zero", new UserData { buildIndex = 0f, musicIndex = 0.5f, customMusicLink = "" });
        add("userdata_unit", new UserData { buildIndex = 1f, themeOriginal = true, nots = false, music = true, musicIndex = -1f, customMusicLink = null });
        add("userdata_fraction", new UserData { buildIndex = 2f, themeOriginal = false, nots = true, music = false, musicIndex = 0.1f, customMusicLink = Escapes });
        add("userdata_small", new UserData { buildIndex = 1e-3f, themeOriginal = true, nots = true, music = true, musicIndex = 123.456f, customMusicLink = "content://media/Muzică/ă â î ș ț Ș Ț" });
        add("userdata_extremes", new UserData { buildIndex = float.MaxValue, musicIndex = float.Epsilon, customMusicLink = Emoji });
        add("userdata_negative", new UserData { buildIndex = -123.456f, musicIndex = -float.MaxValue, customMusicLink = LineBreaks });

        return samples;
    }
}

static class Program
{
    static readonly Encoding Utf8 = new UTF8Encoding(false);

    static int Main(string[] args)
    {
        try
        {
            if (args.Length == 2 && args[0] == "samples") return WriteSamples(args[1]);
            if (args.Length == 2 && args[0] == "dump") return Dump(args[1]);
            if (args.Length == 3 && args[0] == "bench") return Bench(args[1], args[2]);
            Console.Error.WriteLine("usage: Tovi.exe samples DIR | dump FILE | bench FILE RUNS");
            return 1;
        }
        catch (Exception e)
        {
            // Unwrap so the one line names the real cause, not the reflection layer.
            while (e is TargetInvocationException && e.InnerException != null) e = e.InnerException;
            Console.Error.WriteLine(e.GetType().Name + ": " + e.Message.Replace('\r', ' ').Replace('\n', ' '));
            return 1;
        }
    }

    static int WriteSamples(string dir)
    {
        Directory.CreateDirectory(dir);
        foreach (var sample in Samples.All())
        {
            string bin = Path.Combine(dir, sample.Key + ".bin");
            using (var stream = File.Create(bin))
                new BinaryFormatter().Serialize(stream, sample.Value);
            string dump = Json.Dump(sample.Value);
            string appDump = Json.DumpAsApp(sample.Value);
            File.WriteAllText(Path.Combine(dir, sample.Key + ".json"), dump + "\n", Utf8);
            string appJson = Path.Combine(dir, sample.Key + ".app.json");
            if (appDump != dump)
                File.WriteAllText(appJson, appDump + "\n", Utf8);
            else
                File.Delete(appJson); // none left over from an earlier run into the same DIR
        }
        return 0;
    }

    static int Dump(string file)
    {
        object root;
        using (var stream = File.OpenRead(file))
            root = new BinaryFormatter().Deserialize(stream);
        if (root == null) throw new InvalidDataException("the file's root object is null");
        byte[] text = Utf8.GetBytes(Json.Dump(root) + "\n");
        using (var stdout = Console.OpenStandardOutput())
            stdout.Write(text, 0, text.Length);
        return 0;
    }

    static int Bench(string file, string runsText)
    {
        int runs = int.Parse(runsText, CultureInfo.InvariantCulture);
        if (runs < 1) throw new ArgumentException("RUNS must be at least 1");
        byte[] bytes = File.ReadAllBytes(file);
        var formatter = new BinaryFormatter();

        Quotes quotes = null;
        Func<Quotes> read = () => {
            using (var stream = new MemoryStream(bytes, false))
                return (Quotes)formatter.Deserialize(stream);
        };
        for (int i = 0; i < 2; i++) quotes = read();
        double readMs = double.MaxValue;
        for (int i = 0; i < runs; i++)
        {
            var watch = Stopwatch.StartNew();
            quotes = read();
            watch.Stop();
            readMs = Math.Min(readMs, watch.Elapsed.TotalMilliseconds);
        }

        Action write = () => {
            using (var stream = new MemoryStream())
                formatter.Serialize(stream, quotes);
        };
        for (int i = 0; i < 2; i++) write();
        double writeMs = double.MaxValue;
        for (int i = 0; i < runs; i++)
        {
            var watch = Stopwatch.StartNew();
            write();
            watch.Stop();
            writeMs = Math.Min(writeMs, watch.Elapsed.TotalMilliseconds);
        }

        int count = quotes.List == null ? 0 : quotes.List.Count;
        Console.Out.WriteLine(string.Format(CultureInfo.InvariantCulture, "read_ms={0:0.0####} write_ms={1:0.0####} count={2}", readMs, writeMs, count));
        return 0;
    }
}
