package jvmtest;

import java.io.IOException;
import java.lang.reflect.Method;
import java.nio.charset.StandardCharsets;
import java.nio.file.Files;
import java.nio.file.Path;
import java.util.ArrayList;
import java.util.List;
import java.util.Random;
import java.util.concurrent.TimeUnit;
import java.util.regex.Matcher;
import java.util.regex.Pattern;
import org.tarnwick.help.plugin.VarokPub;
import plat.jvm.Glue;

/**
 * The game library on a real JVM. Run as "Main CASE ACTIVITY ASSETS [ARGS]": the activity is the
 * dotted class name whose natives the library exports. Exits 0 when the case holds.
 */
public final class Main {
    static final String COINS_1000 = "731904.com.grendoly.solvarinth.free.1000coins.99";
    static final String COINS_5500 = "731904.com.grendoly.solvarinth.free.5500coins.499";
    static final String ECONOMY = "vekt_daoju_candy_magic_save.100";
    static final String PENDING = "pending_buy_results";

    static Method buyItemOk;
    static Method buyItemFail;
    static Method showGDPR;
    static Method noshowGDPR;
    static String assets;

    public static void main(String[] args) throws Exception {
        String name = args[0];
        Class<?> activity = Class.forName(args[1]);
        buyItemOk = activity.getMethod("buyItemOk", String.class);
        buyItemFail = activity.getMethod("buyItemFail");
        showGDPR = activity.getMethod("showGDPR");
        noshowGDPR = activity.getMethod("noshowGDPR");
        assets = args[2];
        System.loadLibrary("game");
        System.loadLibrary("jvmprobe");
        switch (name) {
            case "product_id" -> productId();
            case "empty_and_null" -> emptyAndNull();
            case "states" -> states();
            case "synchronous_store" -> synchronousStore();
            case "threads" -> threads();
            case "bridge" -> bridge();
            case "no_helper" -> noHelper();
            case "kill_safety" -> killSafety();
            case "kill_child" -> killChild(Path.of(args[3]));
            default -> fail("unknown case " + name);
        }
        System.out.println("PASS " + name);
        System.exit(0);
    }

    // ---- Helpers.

    static void fail(String why) {
        System.out.println("FAIL: " + why);
        System.out.flush();
        System.exit(1);
    }

    static void check(boolean ok, String what) {
        if (!ok) fail(what);
    }

    static void equal(Object got, Object want, String what) {
        if (!String.valueOf(got).equals(String.valueOf(want))) fail(what + ": got " + got + ", want " + want);
    }

    static void call(Method m, Object... args) {
        try {
            m.invoke(null, args);
        } catch (ReflectiveOperationException e) {
            throw new RuntimeException(e);
        }
    }

    static void ok(String text) { call(buyItemOk, text); }

    /** Runs the body on a new Java thread and waits for it. */
    static void fromJavaThread(Runnable body) throws InterruptedException {
        Thread t = new Thread(body, "java-side");
        t.start();
        t.join();
    }

    static Path start() throws IOException {
        Path folder = Files.createTempDirectory("game-jvm-");
        folder.toFile().deleteOnExit();
        start(folder);
        return folder;
    }

    static void start(Path folder) {
        Glue.start(assets, folder.toString() + "/", 480, 800);
    }

    static String read(Path folder, String name) throws IOException {
        Path file = folder.resolve(name);
        return Files.exists(file) ? Files.readString(file, StandardCharsets.ISO_8859_1) : "";
    }

    static long key(String text, String key) {
        Matcher m = Pattern.compile("\\[" + Pattern.quote(key) + "\\](-?\\d+)\\[" + Pattern.quote(key) + "\\]")
                .matcher(text);
        return m.find() ? Long.parseLong(m.group(1)) : Long.MIN_VALUE;
    }

    static List<String> callsOf(String method) {
        List<String> out = new ArrayList<>();
        for (String c : VarokPub.calls()) {
            if (c.startsWith(method + "(")) out.add(c);
        }
        return out;
    }

    static List<String> files(Path folder) throws IOException {
        List<String> names = new ArrayList<>();
        try (var s = Files.list(folder)) {
            s.forEach(p -> names.add(p.getFileName().toString()));
        }
        names.sort(null);
        return names;
    }

    // ---- Cases.

    static void productId() throws Exception {
        Path folder = start();
        equal(Probe.coins(), 1000, "coins at start");
        VarokPub.clearCalls();
        fromJavaThread(() -> ok(COINS_1000));
        equal(Probe.coins(), 1000, "coins before a frame");
        check(read(folder, PENDING).contains(COINS_1000), "the pending record holds the id before a frame");
        equal(read(folder, COINS_1000), "", "no purchase count before a frame");
        equal(callsOf("of_umeng_pay"), List.of(), "no pay event before a frame");
        Glue.frame();
        equal(Probe.coins(), 2000, "coins after a frame");
        equal(Probe.buyState(), 1, "buy state");
        equal(callsOf("of_umeng_pay"), List.of("of_umeng_pay(99,0,0)@main"), "one pay event on the engine thread");
        equal(read(folder, COINS_1000), "1", "purchase count");
        equal(key(read(folder, ECONOMY), "pub_money1"), 2000, "stored coins");
        equal(read(folder, PENDING), "seq 1\n", "pending record after the credit");
        fromJavaThread(() -> ok(COINS_1000));
        Glue.frame();
        Glue.frame();
        equal(read(folder, COINS_1000), "2", "purchase count after the second");
        equal(key(read(folder, ECONOMY), "pub_money1"), 3000, "stored coins after the second");
        equal(callsOf("of_umeng_pay").size(), 2, "pay events");
    }

    static void emptyAndNull() throws Exception {
        Path folder = start();
        List<String> before = files(folder);
        String economy = read(folder, ECONOMY);
        VarokPub.clearCalls();
        fromJavaThread(() -> {
            ok("");
            ok(null);
            ok("../x");
            ok("a\u0000b\u00e9\ud83d\ude00");
        });
        Glue.frame();
        Glue.frame();
        equal(Probe.coins(), 1000, "coins");
        equal(Probe.buyState(), 0, "buy state");
        equal(callsOf("of_umeng_pay"), List.of(), "pay events");
        equal(files(folder), before, "files");
        equal(read(folder, ECONOMY), economy, "economy record");
    }

    static void states() throws Exception {
        start();
        fromJavaThread(() -> {
            call(buyItemFail);
            call(showGDPR);
            ok("VIDEO_PLAY_SUCC");
        });
        equal(Probe.buyState(), 0, "buy state before a frame");
        equal(Probe.gdprState(), 0, "consent state before a frame");
        equal(Probe.videoState(), 0, "video state before a frame");
        fromJavaThread(Glue::frame);  // refused: not the engine thread
        equal(Probe.gdprState(), 0, "a frame from another thread ticks nothing");
        Glue.frame();
        equal(Probe.buyState(), 2, "buy state after a frame");
        equal(Probe.gdprState(), 1, "consent state after a frame");
        equal(Probe.videoState(), 2, "video state after a frame");
        fromJavaThread(() -> {
            call(noshowGDPR);
            ok("VIDEO_PLAY_CANCEL");
            ok(COINS_1000);
            call(buyItemFail);
        });
        Glue.frame();
        equal(Probe.gdprState(), 2, "no consent");
        equal(Probe.videoState(), 3, "video cancelled");
        equal(Probe.coins(), 2000, "credited");
        equal(Probe.buyState(), 2, "success then failure ends in failure");
    }

    static void synchronousStore() throws Exception {
        start();
        VarokPub.onBuy = Main::ok;  // answers on the engine thread, inside of_money_buy1
        check(Probe.startBuy(0), "buy started");
        equal(Probe.buyState(), 9, "pending until the next frame");
        equal(Probe.coins(), 1000, "nothing credited inside the call");
        Glue.frame();
        equal(Probe.coins(), 2000, "credited once at the next frame");
        equal(Probe.buyState(), 1, "success");
        Glue.frame();
        equal(Probe.coins(), 2000, "credited once");
    }

    static void threads() throws Exception {
        Path folder = start();
        VarokPub.clearCalls();
        final int threads = 4;
        final int each = 40;
        List<Thread> list = new ArrayList<>();
        for (int t = 0; t < threads; t++) {
            final String id = t % 2 == 0 ? COINS_1000 : COINS_5500;
            Thread thread = new Thread(() -> {
                for (int i = 0; i < each; i++) ok(id);
            }, "java-side-" + t);
            list.add(thread);
            thread.start();
        }
        boolean running = true;
        while (running) {
            Glue.frame();
            running = false;
            for (Thread thread : list) running |= thread.isAlive();
        }
        Glue.frame();
        long want = 1000 + 2L * each * 1000 + 2L * each * 5500;
        equal(Probe.coins(), want, "total coins");
        equal(key(read(folder, ECONOMY), "pub_money1"), want, "stored coins");
        equal(read(folder, COINS_1000), 2 * each, "count of the first product");
        equal(read(folder, COINS_5500), 2 * each, "count of the second product");
        for (String c : VarokPub.calls()) check(c.endsWith("@main"), "a Java call off the engine thread: " + c);

        Glue.pause();
        fromJavaThread(() -> {
            for (int i = 0; i < 3; i++) ok(COINS_1000);
        });
        for (int i = 0; i < 5; i++) Glue.frame();
        equal(Probe.coins(), want, "nothing credited while paused");
        Glue.resume();
        Glue.frame();
        equal(Probe.coins(), want + 3000, "credited after resume");
    }

    static final List<String> EXPECTED_CALLS = List.of(
            "of_PemuAnalysis_more_log(T0C,U:1;A:2)", "of_PemuAnalysis_one_log(T0T,v1)", "of_umeng_use(use,11,12)",
            "of_umeng_buy(buy,13,14)", "of_umeng_start(15)", "of_umeng_fail(16)", "of_umeng_succ(17,18)",
            "of_umeng_pay(19,20,21)", "of_static_track_new_all_event(1,2,3,4,5,6,7,8,9,10,11,12,13,14,-15,all)",
            "of_satcic_track_new_set_page(page)", "of_satcic_quiro_set_level(12,001,,)",
            "of_satcic_quiro_track(level_start=1\r\n)", "of_firebase_level_start_log(22)",
            "of_firebase_level_end_log(23)", "of_firebase_level_up_log(24)", "of_firebase_achievement_log(25)",
            "of_appflyer_level_log(fly)", "of_set_page(freeCoins)", "of_vedio_can_play()", "of_get_country()",
            "of_vedio_play()", "of_banner()", "of_oriad_can_play()", "of_oriad_can_play_with_full()",
            "of_oriad_play(26,27,28,29)", "of_oriad_hide()", "of_gift_ad_play()", "of_iconad_play()",
            "of_iconad_hide()", "of_can_show_reward_ui()", "of_get_special_level_reward_type()",
            "of_write_video_info(video,30,31,32)", "of_write_interstitial_info(inter,33,34,-35)",
            "of_ad_interval_pause()", "of_ad_interval_success()", "of_ad_interval_failed()", "of_loadad()",
            "of_money_buy1(" + COINS_1000 + ")", "of_get_current_time_seconds()", "of_get_today_number()",
            "of_get_yesterday_number()", "of_get_weekday()", "of_save_push_time(36,37,38)",
            "of_get_guid_current()", "of_get_country()", "of_get_user_flag()", "of_get_lumtar_level()",
            "of_add_lumtar_level()", "of_game_unlock_all()", "of_toast(Not enough coins.)", "of_rate()",
            "of_mail()", "of_google_submit(39,40)", "of_google_submit_without_login(41,42)", "of_goole_show()",
            "of_agree_gdpr()", "of_no_agree_gdpr()", "of_open_gdpr_url()", "of_pause_game()", "of_resume_game()",
            "of_exit()");

    static final String NEUTRAL = "can_play=0;oriad=0;oriad_full=0;reward_ui=1;special=0;time=0;today=0;"
            + "yesterday=0;weekday=0;guid= ;country=en;flag=;lumtar=0;unlock=0";

    static void bridge() throws Exception {
        start();
        VarokPub.clearCalls();
        String answers = Probe.callEveryBridgeMethod();
        List<String> calls = new ArrayList<>();
        for (String c : VarokPub.calls()) {
            check(c.endsWith("@main"), "call off the engine thread: " + c);
            calls.add(c.substring(0, c.lastIndexOf('@')));
        }
        equal(String.join("\n", calls), String.join("\n", EXPECTED_CALLS), "every bridge method once");
        equal(answers, "can_play=1;oriad=1;oriad_full=1;reward_ui=0;special=1;time=1700000123;today=20240102;"
                + "yesterday=20240101;weekday=3;guid=guid-42;country=de;flag=M;lumtar=77;unlock=1", "answers");

        VarokPub.mode = VarokPub.Mode.THROW;
        VarokPub.clearCalls();
        equal(Probe.callEveryBridgeMethod(), NEUTRAL, "answers when every method throws");
        check(VarokPub.calls().size() >= EXPECTED_CALLS.size() - 1, "throwing methods were still called");

        VarokPub.mode = VarokPub.Mode.NULL_TEXT;
        String nulls = Probe.callEveryBridgeMethod();
        check(nulls.contains(";guid= ;country=en;flag=;"), "null texts give the neutral values: " + nulls);

        VarokPub.mode = VarokPub.Mode.NORMAL;
        VarokPub.clearCalls();
        Probe.toastOddText();
        equal(VarokPub.calls(), List.of("of_toast(a?b\ud83d\ude00c\u0000d)@main"), "a text repaired for Java");
        check(Probe.callEveryBridgeMethod().contains("guid=guid-42"), "later calls work");

        VarokPub.clearCalls();
        Probe.callFromNativeThread();
        Probe.callFromNativeThread();
        equal(VarokPub.calls(), List.of("of_rate()@game-native", "of_rate()@game-native"),
                "calls from native threads attach them");
    }

    static void noHelper() throws Exception {
        try {
            Class.forName("org.tarnwick.help.plugin.VarokPub");
            fail("the helper class is on the class path");
        } catch (ClassNotFoundException expected) {
            // as intended
        }
        Path folder = start();
        equal(Probe.callEveryBridgeMethod(), NEUTRAL, "every query neutral");
        fromJavaThread(() -> ok(COINS_1000));
        Glue.frame();
        equal(Probe.coins(), 2000, "credits still land");
        equal(key(read(folder, ECONOMY), "pub_money1"), 2000, "stored coins");
    }

    // ---- Kill safety: a child JVM receives product ids and is killed at random instants.

    static void killChild(Path folder) throws Exception {
        start(folder);
        System.out.println("coins " + Probe.coins());
        System.out.println("ready");
        System.out.flush();
        Thread deliver = new Thread(() -> {
            for (int k = 0; ; k++) {
                System.out.println("begin " + k);
                System.out.flush();
                ok(COINS_1000);
                System.out.println("done " + k);
                System.out.flush();
                try {
                    Thread.sleep(k % 3);
                } catch (InterruptedException e) {
                    return;
                }
            }
        }, "java-side");
        deliver.setDaemon(true);
        deliver.start();
        while (true) Glue.frame();
    }

    static void killSafety() throws Exception {
        Path folder = Files.createTempDirectory("game-jvm-kill-");
        String java = Path.of(System.getProperty("java.home"), "bin", "java").toString();
        Random random = new Random(20240607L);
        long acked = 0;
        long inflight = 0;
        long lastCoins = 1000;
        for (int round = 0; round <= 12; round++) {
            boolean last = round == 12;
            ProcessBuilder builder = new ProcessBuilder(java, "-Xcheck:jni",
                    "-Djava.library.path=" + System.getProperty("java.library.path"),
                    "-cp", System.getProperty("java.class.path"), "jvmtest.Main", "kill_child",
                    buyItemOk.getDeclaringClass().getName(), assets, folder.toString());
            builder.redirectError(ProcessBuilder.Redirect.INHERIT);
            // The child's output goes to a file, which still holds every line after the kill.
            Path log = folder.resolveSibling(folder.getFileName() + ".round" + round);
            log.toFile().deleteOnExit();
            builder.redirectOutput(log.toFile());
            Process child = builder.start();
            long deadline = System.nanoTime() + TimeUnit.SECONDS.toNanos(30);
            while (!Files.readString(log).contains("ready\n")) {
                check(child.isAlive() && System.nanoTime() < deadline, "child did not get ready");
                Thread.sleep(1);
            }
            if (!last) Thread.sleep(5 + random.nextInt(60));
            child.destroyForcibly();  // SIGKILL
            child.waitFor();
            List<String> lines = Files.readAllLines(log);
            Files.delete(log);
            check(lines.get(0).startsWith("coins "), "child start: " + lines.get(0));
            long coins = Long.parseLong(lines.get(0).substring(6));
            // Every delivery acknowledged before a kill is credited exactly once; the one in
            // flight at a kill at most once.
            check(coins % 1000 == 0, "coins " + coins);
            long credited = (coins - 1000) / 1000;
            check(credited >= acked && credited <= acked + inflight,
                    "round " + round + ": credited " + credited + ", acknowledged " + acked + ", in flight " + inflight);
            check(coins >= lastCoins, "coins never go down");
            lastCoins = coins;
            acked = credited;  // an in-flight delivery that landed counts from now on
            if (last) break;
            long begun = -1;
            long done = -1;
            for (String line : lines) {
                if (line.startsWith("begin ")) begun = Long.parseLong(line.substring(6));
                if (line.startsWith("done ")) done = Long.parseLong(line.substring(5));
            }
            acked += done + 1;
            inflight = begun > done ? 1 : 0;
            String economy = read(folder, ECONOMY);
            check(key(economy, "pub_money1") != Long.MIN_VALUE && key(economy, "pub_buy_result_seq") != Long.MIN_VALUE
                    && economy.chars().filter(c -> c == '[').count() % 2 == 0, "economy record torn: " + economy);
            String pending = read(folder, PENDING);
            check(pending.isEmpty() || (pending.startsWith("seq ") && pending.endsWith("\n")), "pending record torn");
        }
        check(acked > 0, "some deliveries were made");
        System.out.println("deliveries credited: " + acked);
    }
}
